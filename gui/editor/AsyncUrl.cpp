#include "gui/editor/AsyncUrl.h"

#include <cstring>

namespace
{
    /** Passes the request's send progress to the owner's hook. */
    struct ProgressHook : juce::WebInputStream::Listener
    {
        explicit ProgressHook (AsyncUrl& o) : owner (o) {}

        bool postDataSendProgress (juce::WebInputStream&, int bytesSent, int totalBytes) override
        {
            return AsyncUrl::progressCallback (&owner, bytesSent, totalBytes);
        }

        AsyncUrl& owner;
    };
}

AsyncUrl::AsyncUrl() : juce::Thread ("url") {}

AsyncUrl::~AsyncUrl()
{
    cancelAndWait();
}

void AsyncUrl::cancelAndWait()
{
    cancelled = true;
    signalThreadShouldExit();

    {
        const juce::ScopedLock sl (streamLock);

        if (activeStream != nullptr)
            activeStream->cancel();
    }

    // Woken as it is, the fetch ends soon: wait for it rather than kill it mid-transfer.
    waitForThreadToExit (-1);
}

bool AsyncUrl::progressCallback (void* context, int bytesSent, int totalBytes)
{
    auto& self = *static_cast<AsyncUrl*> (context);
    const float fraction = (float) bytesSent / (float) totalBytes;

    for (int i = self.listeners.size(); --i >= 0;)
        self.listeners.getUnchecked (i)->asyncUrlProgress (&self, fraction);

    return ! self.cancelled.load();
}

bool AsyncUrl::webClientAvailable()
{
    // JUCE's web stream looks for libcurl under these names when the first stream is made and
    // dereferences what it found without a test: look first, the same way, and for the same
    // functions, so that a machine without the library gets a failed fetch and no crash.
    static const bool available = []
    {
        juce::DynamicLibrary library;

        for (auto name : { "libcurl.so", "libcurl.so.4", "libcurl.so.3" })
            if (library.open (name))
                break;

        if (library.getNativeHandle() == nullptr)
            return false;

        for (auto function : { "curl_easy_init", "curl_easy_setopt", "curl_easy_cleanup",
                               "curl_easy_getinfo", "curl_multi_add_handle", "curl_multi_cleanup",
                               "curl_multi_fdset", "curl_multi_info_read", "curl_multi_init",
                               "curl_multi_perform", "curl_multi_remove_handle", "curl_multi_timeout",
                               "curl_slist_append", "curl_slist_free_all", "curl_version_info" })
            if (library.getFunction (function) == nullptr)
                return false;

        return true;
    }();

    return available;
}

std::unique_ptr<juce::WebInputStream> AsyncUrl::openStream (bool withProgress)
{
    if (! webClientAvailable())
        return {};

    auto stream = std::make_unique<juce::WebInputStream> (url, false);
    stream->withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (maxRedirects);

    {
        const juce::ScopedLock sl (streamLock);

        if (cancelled.load() || threadShouldExit())
            return {};

        activeStream = stream.get();
    }

    ProgressHook hook (*this);
    stream->connect (withProgress ? &hook : nullptr);
    return stream;
}

void AsyncUrl::closeStream (std::unique_ptr<juce::WebInputStream>& stream)
{
    const juce::ScopedLock sl (streamLock);
    activeStream = nullptr;
    stream.reset();
}

bool AsyncUrl::readBody (juce::InputStream& stream, juce::MemoryBlock& body, size_t limit)
{
    juce::MemoryOutputStream out (body, false);
    char buffer[8192];

    for (;;)
    {
        // One byte beyond the limit tells a body of the limit's size from a larger one.
        const auto wanted = juce::jmin (sizeof (buffer), limit + 1 - out.getDataSize());
        const int n = stream.read (buffer, (int) wanted);

        if (n <= 0)
            return true;

        if (out.getDataSize() + (size_t) n > limit)
            return false;

        out.write (buffer, (size_t) n);
    }
}

bool AsyncUrl::readWholeBody (juce::WebInputStream& stream, juce::MemoryBlock& body, size_t limit)
{
    // The stream's read ends alike at the end of the body and at a failed transfer: only the
    // stream's error and the declared length tell a whole body from the start of one.
    const bool whole = readBody (stream, body, limit) && ! stream.isError()
                       && (stream.getTotalLength() < 0 || (juce::int64) body.getSize() == stream.getTotalLength());

    if (! whole)
        body.reset();

    return whole;
}

void AsyncUrl::callListeners (const std::function<void (Listener&)>& call)
{
    // A listener may remove listeners: the walk goes on below wherever the list now ends.
    for (int i = listeners.size(); --i >= 0;)
    {
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            break;

        call (*listeners.getUnchecked (i));
    }
}

void AsyncUrl::run()
{
    statusCode = 0;
    juce::Image image;

    if (mode == fetchText)
    {
        reply.clear();
        auto stream = openStream (true);

        // A reply whose transfer failed after its status line still tells its status, however
        // soon the failure came; readWholeBody refuses its body.
        if (stream != nullptr && stream->getStatusCode() > 0)
        {
            statusCode = stream->getStatusCode();
            juce::MemoryBlock body;

            // Whatever the server sends, what reaches the listeners is a short text.
            if (readWholeBody (*stream, body, (size_t) maxTextBytes))
            {
                const auto* text = static_cast<const char*> (body.getData());

                if (body.getSize() > 0 && std::memchr (text, 0, body.getSize()) == nullptr
                    && juce::CharPointer_UTF8::isValidString (text, (int) body.getSize()))
                    reply = juce::String::fromUTF8 (text, (int) body.getSize());
            }
        }

        if (stream != nullptr)
            closeStream (stream);

        if (cancelled.load())
            return;
    }
    else
    {
        juce::MemoryBlock body;

        if (url.isLocalFile())
        {
            juce::FileInputStream in (url.getLocalFile());

            if (in.openedOk() && ! readBody (in, body, (size_t) maxBodyBytes))
                body.reset();
        }
        else if (auto stream = openStream (false))
        {
            if (! stream->isError())
                readWholeBody (*stream, body, (size_t) maxBodyBytes);

            closeStream (stream);
        }

        if (body.getSize() > 4)
        {
            juce::PNGImageFormat png;
            juce::JPEGImageFormat jpeg;
            juce::GIFImageFormat gif;

            for (juce::ImageFileFormat* format : { static_cast<juce::ImageFileFormat*> (&png),
                                                   static_cast<juce::ImageFileFormat*> (&jpeg),
                                                   static_cast<juce::ImageFileFormat*> (&gif) })
            {
                juce::MemoryInputStream probe (body, false);

                if (format->canUnderstand (probe))
                {
                    juce::MemoryInputStream data (body, false);
                    image = format->decodeImage (data);
                    break;
                }
            }
        }
    }

    // The listeners run on this thread while the message thread waits; a thread asked to exit
    // while it waits for the lock gives up and calls nobody.
    const juce::MessageManagerLock lock (this);

    if (! lock.lockWasGained() || threadShouldExit())
        return;

    if (mode == fetchImage)
    {
        callListeners ([&] (Listener& l) { l.asyncUrlImageReceived (this, image); });
        return;
    }

    const int status = statusCode.load();

    if (reply.isNotEmpty() && status <= 399)
        callListeners ([&] (Listener& l) { l.asyncUrlTextReceived (this, reply); });
    else
        callListeners ([&] (Listener& l) { l.asyncUrlFailed (this, juce::String (status)); });
}
