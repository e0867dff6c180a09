// The update check: the request against a server of the test's own on the loopback interface,
// the comparison with the built-in version, and the status texts of the settings dialog.
#include "EditorFixture.h"

#include "GuiTestSupport.h"
#include "gui/editor/UpdateCheck.h"
#include "gui/overlays/SettingsOverlay.h"
#include "tests/support/CpuTime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <ctime>

#include <pthread.h>
#include <sys/socket.h>

namespace
{
    /** What the server does with a connection once it has sent the response. */
    enum class AfterResponse
    {
        close,            ///< hangs up
        repeatLastByte,   ///< goes on sending the response's last byte until the client hangs up
        hold              ///< keeps the connection open and sends nothing more
    };

    /**
        A one-page HTTP server on 127.0.0.1: every connection gets the same raw response after the
        request has arrived, or (with no response) is held open without an answer until the
        server ends; then it does what `AfterResponse` says. It speaks no TLS: a client that opens
        with a TLS handshake is recorded as "TLS handshake" and answered in plain text, which ends
        the handshake.
    */
    class LoopbackServer : private juce::Thread
    {
    public:
        explicit LoopbackServer (std::optional<std::string> rawResponse, AfterResponse after = AfterResponse::close)
            : juce::Thread ("loopback server"), response (std::move (rawResponse)), afterResponse (after)
        {
            listening = listener.createListener (0, "127.0.0.1");
            startThread();
        }

        ~LoopbackServer() override
        {
            signalThreadShouldExit();
            waitForThreadToExit (-1);
        }

        bool isListening() const { return listening; }

        /** The processor time the server's thread has used so far, in milliseconds. */
        double cpuMs() const
        {
            return clockKnown ? cpu_time::clockMs (clock) : 0.0;
        }

        juce::String baseUrl (const char* scheme = "http") const
        {
            return juce::String (scheme) + "://127.0.0.1:" + juce::String (listener.getBoundPort());
        }

        int requestCount() const
        {
            const std::lock_guard<std::mutex> guard (mutex);
            return (int) requests.size();
        }

        juce::String firstRequestLine() const
        {
            const std::lock_guard<std::mutex> guard (mutex);
            return requests.empty() ? juce::String() : requests.front();
        }

        /** Tells a server without a response to answer the connections it holds (a 503), which
            ends their requests. */
        void answerHeldConnections() { answerHeld = true; }
        bool wasToldToAnswer() const { return answerHeld; }

    private:
        void run() override
        {
            clockKnown = pthread_getcpuclockid (pthread_self(), &clock) == 0;

            std::vector<std::unique_ptr<juce::StreamingSocket>> held, stalled;

            while (! threadShouldExit())
            {
                if (answerHeld && ! held.empty())
                {
                    const std::string answer ("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n"
                                              "Connection: close\r\n\r\n");
                    for (auto& client : held)
                        client->write (answer.data(), (int) answer.size());
                    held.clear();
                }

                // Polled, so that the server notices the end without a connection arriving.
                if (listener.waitUntilReady (true, 20) != 1)
                    continue;

                std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
                if (client == nullptr)
                    continue;

                const auto request = readRequest (*client);
                {
                    const std::lock_guard<std::mutex> guard (mutex);
                    requests.push_back (request.upToFirstOccurrenceOf ("\r\n", false, false));
                }

                if (! response.has_value())
                {
                    held.push_back (std::move (client));
                    continue;
                }

                bool open = send (*client, *response);

                if (afterResponse == AfterResponse::repeatLastByte)
                {
                    const std::string more (65536, response->back());

                    while (open)
                        open = send (*client, more);
                }

                if (afterResponse == AfterResponse::hold)
                    stalled.push_back (std::move (client));
            }
        }

        /** Sends all of it; false when the client hung up or the server ends. */
        bool send (juce::StreamingSocket& client, const std::string& bytes)
        {
            for (size_t sent = 0; sent < bytes.size();)
            {
                if (threadShouldExit())
                    return false;

                const int ready = client.waitUntilReady (false, 20);

                if (ready < 0)
                    return false;

                if (ready == 0)
                    continue;

                // No SIGPIPE when the client has gone: the send just fails.
                const auto n = ::send (client.getRawSocketHandle(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);

                if (n <= 0)
                    return false;

                sent += (size_t) n;
            }

            return true;
        }

        juce::String readRequest (juce::StreamingSocket& client)
        {
            juce::MemoryOutputStream text;

            while (! text.toString().contains ("\r\n\r\n") && ! threadShouldExit())
            {
                if (client.waitUntilReady (true, 20) != 1)
                    continue;

                char c = 0;
                if (client.read (&c, 1, false) != 1)
                    break;

                // A TLS record of the handshake type opens with 0x16, a request line never does.
                if (text.getDataSize() == 0 && c == 0x16)
                    return "TLS handshake";

                text.writeByte (c);
            }

            return text.toString();
        }

        juce::StreamingSocket listener;
        bool listening = false;
        std::optional<std::string> response;
        AfterResponse afterResponse = AfterResponse::close;
        mutable std::mutex mutex;
        std::vector<juce::String> requests;
        std::atomic<bool> answerHeld { false };
        clockid_t clock {};
        std::atomic<bool> clockKnown { false };
    };

    std::string httpResponse (const char* statusLine, const std::string& body)
    {
        return std::string ("HTTP/1.1 ") + statusLine + "\r\nContent-Type: text/plain\r\nContent-Length: "
             + std::to_string (body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    /**
        Measures how long the message thread takes to run a message, one message after another,
        from a thread of its own while the test's message loop runs: a listener that holds the
        message-manager lock, or a long step on the message thread, shows as a long answer.
    */
    class MessageProbe : private juce::Thread
    {
    public:
        /** `excludedCpuMs` tells the processor time of a thread that is not the plug-in's (the
            test's server), left out of the count. */
        explicit MessageProbe (std::function<double()> excludedCpuMs)
            : juce::Thread ("message probe"), excluded (std::move (excludedCpuMs))
        {
            startThread();
        }

        ~MessageProbe() override
        {
            // The probe's last message is run here, so the thread never waits out its limit.
            signalThreadShouldExit();
            pumpUntil ([this] { return ! isThreadRunning(); });
        }

        double longestAnswerMs() const { return longest.load(); }
        int answers() const { return count.load(); }

    private:
        void run() override
        {
            while (! threadShouldExit())
            {
                auto answered = std::make_shared<juce::WaitableEvent>();
                // The wait is counted in the processor time the plug-in's threads spend meanwhile:
                // a thread of ours working under the message-manager lock counts in full, while
                // the time a loaded machine simply does not run us does not.
                const auto posted = cpu_time::processMs() - excluded();
                juce::MessageManager::callAsync ([answered] { answered->signal(); });

                // A message that is not run within the limit counts as the limit, so a frozen
                // message thread fails the test instead of hanging it without end.
                const bool ran = answered->wait (5000);
                const auto took = ran ? cpu_time::processMs() - excluded() - posted : 5000.0;
                longest = juce::jmax (longest.load(), took);
                ++count;
            }
        }

        const std::function<double()> excluded;
        std::atomic<double> longest { 0.0 };
        std::atomic<int> count { 0 };
    };

    /** A closed port: one the system just gave out and took back. */
    int closedPort()
    {
        juce::StreamingSocket socket;
        socket.createListener (0, "127.0.0.1");
        const int port = socket.getBoundPort();
        socket.close();
        return port;
    }
}

struct UpdateCheckFixture : EditorFixture
{
    SettingsOverlay* settings = nullptr;

    void SetUp() override
    {
        openEditor();
        editor->realUpdateCheck = true;
        editor->buttonClicked (&editor->settingsButton);
        settings = dynamic_cast<SettingsOverlay*> (editor->dialogOverlay);
        ASSERT_NE (settings, nullptr);
    }

    juce::String statusText() const { return settings->updateStatusTextBox.getText(); }

    void useService (const juce::String& url) { controller().writeSetting ("update_service", "url", url); }

    bool waitForCheckToEnd()
    {
        return guitest::waitUntil ([this] { return ! editor->updateRequest.isThreadRunning(); }, 60000);
    }

    juce::String productFileText() { return juce::File (controller().getFilePath()).loadFileAsString(); }

    /** What a failed check leaves: nothing of the reply stored (the product file as it was
        before), no update announced, and the dialog's one line saying why. */
    void expectFailedCheck (const juce::String& fileBefore, const juce::String& shown, const char* what)
    {
        EXPECT_EQ (productFileText(), fileBefore) << what;
        EXPECT_EQ (readSetting ("last_update_check", "version"), "1.2.5") << what;
        EXPECT_FALSE (editor->updateAvailable) << what;
        EXPECT_EQ (statusText(), shown) << what;
    }
};

TEST_F (UpdateCheckFixture, RepliesAndFailuresOfTheVersionService)
{
    struct Case
    {
        const char* what;
        std::optional<std::string> response;   // none: the server never answers
        bool closedPort;
        const char* stored;                    // [last_update_check] version afterwards
        bool available;
        const char* shown;                     // the dialog's status text afterwards; null: unchanged
    };

    // One editor through all of them: a failure after a success still reports its own status.
    const Case cases[] =
    {
        { "newer, with a line break", httpResponse ("200 OK", "1.2.6\n"), false, "1.2.6", true,
          "A product update is available!\nPlease download version 1.2.6" },
        { "unknown product",          httpResponse ("200 OK", "Unknown product"), false, "1.2.6", false, nullptr },
        { "empty body",               httpResponse ("200 OK", ""), false, "1.2.6", false, "Can't check update, http error status: 200\n" },
        { "not found",                httpResponse ("404 Not Found", "no such page"), false, "1.2.6", false, "Can't check update, http error status: 404\n" },
        { "closed port",              std::nullopt, true, "1.2.6", false, "Can't check update, http error status: 0\n" },
        { "never answers",            std::nullopt, false, "1.2.6", false, "Can't check update, http error status: 0\n" },
    };

    for (const auto& c : cases)
    {
        std::unique_ptr<LoopbackServer> server;
        if (c.closedPort)
        {
            useService ("http://127.0.0.1:" + juce::String (closedPort()));
        }
        else
        {
            server = std::make_unique<LoopbackServer> (c.response);
            ASSERT_TRUE (server->isListening()) << c.what;
            useService (server->baseUrl());
        }

        // The time-out ends a server that never answers; the others answer well before it.
        editor->updateRequest.connectionTimeoutMs = c.response.has_value() ? 20000 : 300;
        settings->updateStatusTextBox.setText ("before", false);
        const auto timeBefore = readSetting ("last_update_check", "time");
        nowMs += 1000;

        editor->startUpdateCheck();
        editor->startUpdateCheck();   // a second press while it runs starts nothing
        ASSERT_TRUE (waitForCheckToEnd()) << c.what;
        flushMessages();

        EXPECT_EQ (readSetting ("last_update_check", "version"), c.stored) << c.what;
        EXPECT_EQ (editor->updateAvailable, c.available) << c.what;
        EXPECT_EQ (editor->latestVersion, c.available ? c.stored : editor->latestVersion) << c.what;

        EXPECT_EQ (statusText(), c.shown == nullptr ? "before" : c.shown) << c.what;

        // The time is stored by a usable reply only.
        const bool stored = c.available;
        EXPECT_EQ (readSetting ("last_update_check", "time"), stored ? juce::String (nowMs) : timeBefore) << c.what;

        if (server != nullptr)
        {
            // A server that never answers may read the request only after the client gave up.
            EXPECT_TRUE (guitest::waitUntil ([&] { return server->requestCount() >= 1; })) << c.what;
            EXPECT_EQ (server->requestCount(), 1) << c.what;
            EXPECT_EQ (server->firstRequestLine(), "GET /api/version.php?p=Test%20Strip HTTP/1.1") << c.what;
        }
    }
}

TEST_F (UpdateCheckFixture, RepliesThatAreNoVersionAreFailedChecksAndKeepTheHostResponsive)
{
    std::string binary (1 << 20, '\0');
    juce::Random random (3);
    for (auto& b : binary)
        b = (char) random.nextInt (256);

    const std::string endlessHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n1.2.6";
    const juce::String refused = "Can't check update, http error status: 200\n";
    const juce::String noVersion = "Can't check update, http error status: 200, the reply is no version number\n";

    const struct
    {
        const char* what;
        std::string response;
        bool endless;
        juce::String shown;
    } cases[] =
    {
        { "4 MB of digits",             httpResponse ("200 OK", std::string (4 << 20, '1')), false, refused },
        { "a version and 2.6 M quotes", httpResponse ("200 OK", "2." + std::string (2600000, '"')), false, refused },
        { "1 MB of binary",             httpResponse ("200 OK", binary), false, refused },
        { "a line of binary",           httpResponse ("200 OK", std::string ("1.2.6\0\xff\xfe", 8)), false, refused },
        { "an endless body",            endlessHead, true, refused },
        { "a web page",                 httpResponse ("200 OK", "<html><body>Service moved</body></html>"), false, noVersion },
        { "a version and more",         httpResponse ("200 OK", "2.\"\"\"\""), false, noVersion },
        { "a version too long",         httpResponse ("200 OK", std::string (33, '1')), false, noVersion },
    };

    for (const auto& c : cases)
    {
        LoopbackServer server (c.response, c.endless ? AfterResponse::repeatLastByte : AfterResponse::close);
        ASSERT_TRUE (server.isListening()) << c.what;
        useService (server.baseUrl());

        const auto fileBefore = productFileText();
        editor->updateRequest.connectionTimeoutMs = 20000;
        settings->updateStatusTextBox.setText ("before", false);

        {
            MessageProbe probe ([&server] { return server.cpuMs(); });
            // The probe measures from its first answer on: a loaded machine may start its thread
            // only after a short check has ended.
            ASSERT_TRUE (pumpUntil ([&probe] { return probe.answers() > 0; })) << c.what;
            editor->startUpdateCheck();
            ASSERT_TRUE (waitForCheckToEnd()) << c.what;
            flushMessages();

            // The listener ran under the message-manager lock: no message waited for it long.
            // Before the reply was bounded, these replies held the message thread for seconds to
            // many minutes; a second of the plug-in's processor time leaves room for the request
            // thread's own reading on a loaded machine and still catches any such hold.
            EXPECT_LT (probe.longestAnswerMs(), cpu_time::bound (1000.0)) << c.what;
        }

        expectFailedCheck (fileBefore, c.shown, c.what);
        EXPECT_LE (editor->updateRequest.reply.length(), AsyncUrl::maxTextBytes) << c.what;
    }
}

TEST_F (UpdateCheckFixture, AReplyCutShortIsAFailedCheck)
{
    // The reply declares 100 bytes and sends a version of 5; then the server hangs up, or stalls
    // until the transfer's time-out ends it. Neither is the end of the body.
    const std::string cutShort = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n"
                                 "Connection: close\r\n\r\n2.0.1";
    const struct { const char* what; AfterResponse after; } cases[] =
    {
        { "closed after 5 of 100 bytes", AfterResponse::close },
        { "stalled after 5 of 100 bytes", AfterResponse::hold },
    };

    for (const auto& c : cases)
    {
        LoopbackServer server (cutShort, c.after);
        ASSERT_TRUE (server.isListening()) << c.what;
        useService (server.baseUrl());

        const auto fileBefore = productFileText();
        // A short transfer time-out ends the stalled reply: the check then ends by itself.
        editor->updateRequest.connectionTimeoutMs = 300;
        settings->updateStatusTextBox.setText ("before", false);

        editor->startUpdateCheck();
        ASSERT_TRUE (waitForCheckToEnd()) << c.what;
        flushMessages();

        EXPECT_EQ (server.requestCount(), 1) << c.what;
        expectFailedCheck (fileBefore, "Can't check update, http error status: 200\n", c.what);
        EXPECT_EQ (editor->latestVersion, "1.2.5") << c.what;
        EXPECT_TRUE (editor->updateRequest.reply.isEmpty()) << c.what;
    }

    // The same server with the whole body declared is believed: the check itself works.
    LoopbackServer whole (httpResponse ("200 OK", "2.0.1"), AfterResponse::hold);
    ASSERT_TRUE (whole.isListening());
    useService (whole.baseUrl());
    editor->startUpdateCheck();
    ASSERT_TRUE (waitForCheckToEnd());
    flushMessages();
    EXPECT_EQ (readSetting ("last_update_check", "version"), "2.0.1");
    EXPECT_TRUE (editor->updateAvailable);
}

TEST_F (UpdateCheckFixture, AStoredValueThatIsNoVersionReadsAsNone)
{
    // What an older release stored from any reply: a page, megabytes of quotes.
    const struct { juce::String stored; bool available; juce::String shown; } cases[] =
    {
        { "1.2.6", true, "A product update is available!\nPlease download version 1.2.6" },
        { "2." + juce::String::repeatedString ("\"", 100000), false, {} },
        { "<html>1.3</html>", false, {} },
        { juce::String::repeatedString ("1", 33), false, {} },
        { "", false, {} },
    };

    controller().writeSetting ("last_update_check", "time", juce::String (nowMs));

    for (const auto& c : cases)
    {
        controller().writeSetting ("last_update_check", "version", c.stored);
        editor->updateAvailableFromConfig();
        settings->updateStatusTextBox.setText ("before", false);
        settings->setUpdateStatus ({});

        EXPECT_EQ (editor->updateAvailable, c.available) << c.stored.substring (0, 40);
        EXPECT_EQ (editor->latestVersion, c.available ? c.stored : juce::String ("1.2.5")) << c.stored.substring (0, 40);
        EXPECT_EQ (statusText(), c.shown) << c.stored.substring (0, 40);
    }
}

TEST_F (UpdateCheckFixture, AnHttpsServiceIsAskedOverTls)
{
    LoopbackServer server (httpResponse ("200 OK", "1.2.6\n"));
    ASSERT_TRUE (server.isListening());
    useService (server.baseUrl ("https"));
    ASSERT_TRUE (AsyncUrl::webClientAvailable());

    editor->updateRequest.connectionTimeoutMs = 20000;
    settings->updateStatusTextBox.setText ("before", false);
    editor->startUpdateCheck();
    ASSERT_TRUE (waitForCheckToEnd());
    flushMessages();

    // The handshake reached the server; its plain-text answer is no TLS, so nothing is believed.
    EXPECT_EQ (server.requestCount(), 1);
    EXPECT_EQ (server.firstRequestLine(), "TLS handshake");
    EXPECT_FALSE (editor->updateAvailable);
    EXPECT_EQ (statusText(), "Can't check update, http error status: 0\n");
}

TEST_F (UpdateCheckFixture, ClosingTheEditorDuringACheckReturnsAtOnce)
{
    LoopbackServer server (std::nullopt);
    ASSERT_TRUE (server.isListening());
    useService (server.baseUrl());

    // The server holds the request unanswered, and the time-out is far longer than the test:
    // only the cancellation can end the check before the server is told to answer.
    editor->updateRequest.connectionTimeoutMs = 600000;
    editor->startUpdateCheck();
    ASSERT_TRUE (guitest::waitUntil ([&] { return server.requestCount() == 1; }));
    ASSERT_TRUE (editor->updateRequest.isThreadRunning());

    // A close that waited for the request would wait until this guard has the server answer,
    // and come back too late; it is the limit of a failing close, never the measure of a good one.
    std::mutex mutex;
    std::condition_variable closedChanged;
    bool closed = false;
    std::thread guard ([&] {
        std::unique_lock<std::mutex> lock (mutex);
        if (! closedChanged.wait_for (lock, std::chrono::seconds (60), [&] { return closed; }))
            server.answerHeldConnections();
    });

    editor.reset();
    {
        const std::lock_guard<std::mutex> lock (mutex);
        closed = true;
    }
    closedChanged.notify_one();
    guard.join();

    EXPECT_FALSE (server.wasToldToAnswer()) << "closing waited for the unanswered request";
}

TEST_F (UpdateCheckFixture, StoredServiceAddressesThatAreNoWebAddressesAreNotAsked)
{
    const juce::String productService = "https://versions.maker.example";
    const struct { const char* stored; juce::String used; } cases[] =
    {
        { "http://127.0.0.1:8080/", "http://127.0.0.1:8080" },
        { "https://versions.example.org", "https://versions.example.org" },
        { "file:///etc/passwd", productService },
        { "", productService },
        { "-o /tmp/x", productService },
    };

    for (const auto& c : cases)
    {
        useService (c.stored);
        EXPECT_EQ (UpdateCheck::readServiceUrl (controller(), productService), c.used) << c.stored;
    }

    EXPECT_EQ (UpdateCheck::requestUrl ("https://versions.example.org", "Test Strip"),
               "https://versions.example.org/api/version.php?p=Test%20Strip");
}

TEST (UpdateCheckRules, VersionComparison)
{
    const struct { const char* stored; bool newer; const char* latest; } cases[] =
    {
        { "1.2.5", false, "1.2.5" },
        { "1.3", true, "1.3" },
        { "1.2.6", true, "1.2.6" },
        { "1.2.5.1", true, "1.2.5.1" },
        { "1.2.4", false, "1.2.4" },
        { "0.9", false, "0.9" },
        { "1.2", false, "1.2.5" },          // fewer parts, all equal: never newer
        { "2", true, "2" },
        { "1.10.0", true, "1.10.0" },       // numbers, not texts
        { "1.2.6\n", true, "1.2.6\n" },     // only the leading integer of a part counts
        { "1..9", false, "1..9" },          // an empty part reads 0
        { "", false, "1.2.5" },
        { "banana", false, "banana" },
    };

    for (const auto& c : cases)
    {
        const auto result = UpdateCheck::compare (c.stored, "1.2.5");
        EXPECT_EQ (result.updateAvailable, c.newer) << c.stored;
        EXPECT_EQ (result.latestVersion, c.latest) << c.stored;
    }
}

TEST (AsyncUrlImages, LocalFilesAreDecodedByTheirFormat)
{
    struct Recorder : AsyncUrl::Listener
    {
        void asyncUrlImageReceived (AsyncUrl*, juce::Image i) override { images.push_back (i); }
        std::vector<juce::Image> images;
    };

    TempFolder folder;
    juce::Image picture (juce::Image::ARGB, 7, 5, true);
    picture.setPixelAt (3, 2, juce::Colours::red);
    const auto png = folder.get().getChildFile ("picture.png");
    {
        juce::FileOutputStream out (png);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
    }
    const auto text = folder.get().getChildFile ("notes.txt");
    text.replaceWithText ("not a picture");

    for (const auto& [file, valid] : { std::pair<juce::File, bool> { png, true }, { text, false }, { folder.get().getChildFile ("missing.png"), false } })
    {
        Recorder recorder;
        AsyncUrl request;
        request.listeners.add (&recorder);
        request.mode = AsyncUrl::fetchImage;
        request.url = juce::URL (file);
        request.startThread();
        ASSERT_TRUE (guitest::waitUntil ([&] { return recorder.images.size() == 1; })) << file.getFileName();

        EXPECT_EQ (recorder.images[0].isValid(), valid) << file.getFileName();
        if (valid)
        {
            EXPECT_EQ (recorder.images[0].getWidth(), 7);
            EXPECT_EQ (recorder.images[0].getPixelAt (3, 2), juce::Colours::red);
        }
        request.cancelAndWait();
    }
}
