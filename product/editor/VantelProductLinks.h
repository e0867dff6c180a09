#pragma once

#include "gui/editor/ProductLinks.h"

/** The product's pages and its maker's addresses, as the editor opens them. The plug-in's
    author data (product/CMakeLists.txt) names the same page and support address. */
inline ProductLinks vantelProductLinks()
{
    ProductLinks links;
    links.productPage = "https://orvane.com/products/qvz-vantel";
    links.manual = "https://orvane.com/products/qvz-vantel/manual";
    links.videoTutorial = "https://orvane.com/products/qvz-vantel/video";
    links.bugReport = "https://orvane.com/support/report-a-bug";
    links.facebookPage = "https://www.facebook.com/orvane";
    links.twitterPage = "https://twitter.com/orvane";
    links.supportAddress = "support@orvane.com";
    links.versionService = "https://api.orvane.com";
    return links;
}
