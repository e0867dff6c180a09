#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_events/juce_events.h>

#include <atomic>

/**
    Fetches one URL with an HTTP GET on a thread of its own, as text or as an image, and hands the
    result to its listeners from that thread while it holds the message-manager lock, so that a
    listener may touch components.

    The owner must stop the thread before anything the thread uses goes away: the destructor
    cancels a running fetch (waking a connection that waits for the server) and joins the thread.
    A fetch is never killed in the middle of a transfer; it is woken and ends by itself.
*/
class AsyncUrl : public juce::Thread,
                 public juce::ChangeBroadcaster
{
public:
    /** Receives the result of a fetch. Every operation has an empty default. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A text fetch that got a whole, non-empty body with a status of at most 399. */
        virtual void asyncUrlTextReceived (AsyncUrl*, const juce::String& /*reply*/) {}
        /** Every image fetch; the image is invalid when nothing decodable arrived. */
        virtual void asyncUrlImageReceived (AsyncUrl*, juce::Image) {}
        /** Any other text fetch; the status code in decimal (0 when no HTTP response came). */
        virtual void asyncUrlFailed (AsyncUrl*, const juce::String& /*statusText*/) {}
        /** Progress of sending the request. */
        virtual void asyncUrlProgress (AsyncUrl*, float /*fraction*/) {}
    };

    enum Mode { fetchText = 0, fetchImage = 1 };

    AsyncUrl();
    ~AsyncUrl() override;

    void run() override;

    /** The request's send-progress hook: tells the listeners and asks for an abort (false) once
        the fetch is cancelled. */
    static bool progressCallback (void* context, int bytesSent, int totalBytes);

    /** True when the web client's library (libcurl, loaded at run time) can be loaded with every
        function the client takes from it. Without it a web fetch fails as if no server answered
        (status 0) instead of being attempted. Looked up once. */
    static bool webClientAvailable();

    /** Asks a running fetch to end without calling a listener, waking a connection that waits
        for the server; then waits for the thread. Safe when nothing runs. */
    void cancelAndWait();

    /** Called from the last to the first; not owned. */
    juce::Array<Listener*> listeners;
    int mode = fetchText;
    /** HTTP status of the last text fetch; 0 when no HTTP response arrived. */
    std::atomic<int> statusCode { 0 };
    juce::URL url;
    /** Body of the last text fetch, exactly as received; empty when it was refused. */
    juce::String reply;
    /** Set to end a fetch; the thread then calls no text listener. */
    std::atomic<bool> cancelled { false };

    /** How long the connection waits for the server at each step before it gives up. */
    int connectionTimeoutMs = 10000;
    static constexpr int maxRedirects = 5;
    /** An image is small: a body larger than this is not taken. */
    static constexpr int maxBodyBytes = 4 * 1024 * 1024;
    /** The texts asked for are a line: a text fetch stops reading beyond this, and a body
        larger than it, one that is no UTF-8 text, or one cut short (a transfer that ended in an
        error, or fewer bytes than the reply declared) is a failed fetch with an empty reply. */
    static constexpr int maxTextBytes = 4096;

private:
    /** Opens the URL for a GET with the time-out and redirect limit; null when cancelled or when
        there is no web client. The stream is registered so that cancelAndWait can wake it. */
    std::unique_ptr<juce::WebInputStream> openStream (bool withProgress);
    void closeStream (std::unique_ptr<juce::WebInputStream>& stream);
    /** Reads the body; false when it is larger than limit (reading stops there). */
    static bool readBody (juce::InputStream& stream, juce::MemoryBlock& body, size_t limit);
    /** Reads the whole body of a web reply; false, with the body emptied, when it is larger than
        limit, when the transfer ended in an error (a time-out, a dropped connection) or when
        fewer bytes came than the reply declared. */
    static bool readWholeBody (juce::WebInputStream& stream, juce::MemoryBlock& body, size_t limit);
    void callListeners (const std::function<void (Listener&)>& call);

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsyncUrl)
};
