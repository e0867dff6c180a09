#pragma once

class Parameter;

/**
    The mix-in by which a control carries the parameter it edits, so that the editor can find the
    parameter (and its index in the product's list) from the control alone.
*/
class ParamManagerComponent
{
public:
    virtual ~ParamManagerComponent() = default;

    /** Binds the control to a parameter of the list at an index. The base stores both. */
    virtual void attachParameter (Parameter* newParameter, int newIndex)
    {
        parameter = newParameter;
        parameterIndex = newIndex;
    }

    /** The bound parameter, not owned; null until attached. */
    Parameter* parameter = nullptr;
    /** The parameter's index in the product's list; -1 until attached. */
    int parameterIndex = -1;
};
