// The request policy against real servers on 127.0.0.1: redirects, size and time limits.

#include "services/safe_request.h"

#include <QCoroTask>
#include <QNetworkAccessManager>

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <variant>

using namespace std::chrono_literals;

namespace {

// A bare HTTP server on its own thread; the test adds the handlers.
class LocalServer {
public:
    // Binds to a free loopback port before starting the thread, so the port is known when url() is
    // called. The constructor then waits until is_running() so no test sends a request before the
    // listening loop has begun.
    LocalServer() {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::sleep_for(1ms);
    }
    // stop() makes listen_after_bind() return on the server thread; without it, join() would block
    // forever.
    ~LocalServer() {
        m_server.stop();
        m_thread.join();
    }
    httplib::Server& server() { return m_server; }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + QString::fromLatin1(path);
    }
    // Both counters are atomic because handlers run on the server's threads while the test thread
    // reads them.
    std::atomic<int> hits{0};
    std::atomic<long long> sent{0};

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

using Outcome = std::variant<SafeAnswer, SafeRequestError>;

// Caught inside a coroutine: QCoro::waitFor hangs on a task that throws before its first wait.
QCoro::Task<Outcome> attempt(QString url, SafeRequestLimits limits,
                             std::optional<QByteArray> body) {
    // The manager lives for the whole coroutine. A given body makes the request a POST, and no
    // body makes it a GET.
    QNetworkAccessManager network;
    try {
        co_return co_await sendSafeRequest(
            network, QNetworkRequest(QUrl(url)),
            body ? QByteArrayLiteral("POST") : QByteArrayLiteral("GET"), body, limits);
    } catch (const SafeRequestError& error) {
        // The error goes back as the variant's other alternative, so callers inspect it without an
        // exception crossing waitFor.
        co_return error;
    }
}

// Expects success. On a SafeRequestError it records a non-fatal test failure with the message and
// returns a default SafeAnswer, so the following checks fail instead of crashing.
SafeAnswer send(const QString& url, SafeRequestLimits limits,
                std::optional<QByteArray> body = std::nullopt) {
    Outcome outcome = QCoro::waitFor(attempt(url, limits, body));
    if (const auto* error = std::get_if<SafeRequestError>(&outcome)) {
        ADD_FAILURE() << error->message.toStdString();
        return {};
    }
    return std::get<SafeAnswer>(std::move(outcome));
}

// Expects a refusal and returns its kind; a request that succeeds is reported as a test failure
// naming the URL.
SafeRequestFailure failureOf(const QString& url, SafeRequestLimits limits,
                             std::optional<QByteArray> body = std::nullopt) {
    const Outcome outcome = QCoro::waitFor(attempt(url, limits, body));
    if (const auto* error = std::get_if<SafeRequestError>(&outcome))
        return error->failure;
    ADD_FAILURE() << "no failure for " << url.toStdString();
    return SafeRequestFailure::transport;
}

TEST(SafeRequest, RedirectsAreFollowedOnlyOnTheSameServer) {
    LocalServer home;
    LocalServer elsewhere;
    elsewhere.server().Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++elsewhere.hits;
        response.set_content("{}", "application/json");
    });
    // A 307 keeps the method and body, so /final can echo "parola" only if the POST body was sent
    // again after the redirect.
    home.server().Post("/same", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 307;
        response.set_header("Location", "/final");
    });
    home.server().Post("/final", [&](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.body, "text/plain");
    });
    const std::string away = elsewhere.url("/steal").toStdString();
    const std::string otherName = "http://localhost:" + away.substr(away.rfind(':') + 1);
    home.server().Post("/away", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 307;
        response.set_header("Location", away);
    });
    home.server().Post("/other-name", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 308;
        response.set_header("Location", otherName);
    });
    // Redirects to https on the same host and port; the change of scheme alone must be refused.
    home.server().Post("/tls", [&](const httplib::Request& request, httplib::Response& response) {
        response.status = 301;
        response.set_header("Location",
                            "https://127.0.0.1:" + std::to_string(request.local_port) + "/final");
    });
    home.server().Post("/loop", [&](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", "/loop");
    });

    const SafeAnswer same = send(home.url("/same"), {}, QByteArrayLiteral("parola"));
    EXPECT_EQ(same.status, 200);
    EXPECT_EQ(same.body, QByteArrayLiteral("parola"));
    // The answer's url is the one after the redirect, not the one requested.
    EXPECT_TRUE(same.url.path() == QStringLiteral("/final"));

    for (const char* path : {"/away", "/other-name", "/tls"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(failureOf(home.url(path), {}, QByteArrayLiteral("parola")),
                  SafeRequestFailure::redirectRefused);
    }
    // Zero hits shows each refusal happened before any request reached the other server.
    EXPECT_EQ(elsewhere.hits, 0);
    // A redirect loop on the same server ends with its last answer, not a hang.
    EXPECT_EQ(send(home.url("/loop"), {}, QByteArrayLiteral("x")).status, 302);
}

// http to a non-loopback host and any scheme other than http(s) count as insecureAddress; a URL
// without scheme or host is badAddress. isTrustedTransport accepts http on IPv6 loopback and https
// on any host, but not http on a private address.
TEST(SafeRequest, PlainHttpIsRefusedOffTheLoopbackInterface) {
    EXPECT_EQ(failureOf(QStringLiteral("http://example.com/api"), {}),
              SafeRequestFailure::insecureAddress);
    EXPECT_EQ(failureOf(QStringLiteral("ftp://127.0.0.1/api"), {}),
              SafeRequestFailure::insecureAddress);
    EXPECT_EQ(failureOf(QStringLiteral("/relative"), {}), SafeRequestFailure::badAddress);
    EXPECT_TRUE(RequestPolicy::isTrustedTransport(QUrl(QStringLiteral("http://[::1]:8090"))));
    EXPECT_TRUE(RequestPolicy::isTrustedTransport(QUrl(QStringLiteral("https://pb.example.com"))));
    EXPECT_FALSE(RequestPolicy::isTrustedTransport(QUrl(QStringLiteral("http://10.0.0.1"))));
}

TEST(SafeRequest, ATooLargeAnswerIsRefusedWithoutReadingItAll) {
    LocalServer server;
    constexpr long long kChunk = 64 * 1024;
    // Announced: a gigabyte that would take forever to come.
    server.server().Get("/announced", [&](const httplib::Request&, httplib::Response& response) {
        // Announces 1 GiB and feeds it 64 KiB per call, counting what was written. With
        // maxAnswerBytes 1000 the announced length alone exceeds the limit.
        response.set_content_provider(1024LL * 1024 * 1024, "application/octet-stream",
                                      [&](size_t, size_t, httplib::DataSink& sink) {
                                          const std::string chunk(kChunk, 'x');
                                          server.sent += kChunk;
                                          return sink.write(chunk.data(), chunk.size());
                                      });
    });
    // Unannounced: chunks without end.
    server.server().Get("/endless", [&](const httplib::Request&, httplib::Response& response) {
        // Chunked, with no length announced, so the refusal here can come only from counting bytes
        // as they arrive.
        response.set_chunked_content_provider("application/json",
                                              [&](size_t, httplib::DataSink& sink) {
                                                  const std::string chunk(kChunk, ' ');
                                                  server.sent += kChunk;
                                                  return sink.write(chunk.data(), chunk.size());
                                              });
    });
    server.server().Get("/fits", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(1000, 'a'), "text/plain");
    });

    // Refused as too large, not left to run into the time limit (that would be timedOut).
    const SafeRequestLimits limits{.maxAnswerBytes = 1000, .timeout = 10s};
    EXPECT_EQ(failureOf(server.url("/announced"), limits), SafeRequestFailure::tooLarge);
    // Resets the counter so the bound below measures only the endless exchange.
    server.sent = 0;
    const SafeRequestLimits megabyte{.maxAnswerBytes = 1024 * 1024, .timeout = 10s};
    EXPECT_EQ(failureOf(server.url("/endless"), megabyte), SafeRequestFailure::tooLarge);
    // What was sent before the refusal is the limit plus what the sockets buffer (tens of
    // megabytes on some systems), not the endless rest.
    EXPECT_LT(server.sent, 64LL * 1024 * 1024);
    // An answer of exactly maxAnswerBytes (1000 of 1000) is accepted, so the limit is inclusive.
    EXPECT_EQ(send(server.url("/fits"), limits).body.size(), 1000);
}

TEST(SafeRequest, TheTimeLimitBoundsTheWholeExchange) {
    LocalServer server;
    // A byte every 100 ms keeps an idle time-out from ever firing.
    server.server().Get("/trickle", [&](const httplib::Request&, httplib::Response& response) {
        // Each chunk waits 100 ms and sends one byte, so about eight bytes arrive in 800 ms, far
        // under the 1 MiB limit; only the overall timeout can end the exchange.
        response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(100ms);
            return sink.write("x", 1);
        });
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(failureOf(server.url("/trickle"), {.maxAnswerBytes = 1 << 20, .timeout = 800ms}),
              SafeRequestFailure::timedOut);
    // The 3 s bound leaves room for shutting the exchange down while still proving it did not run
    // on.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

} // namespace
