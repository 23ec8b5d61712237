/*
 * Runs a cpp-httplib server on a free loopback port, on its own thread. It answers every GET from
 * a table of canned files keyed by path, which tests fill with put, and it logs each request for
 * requests() to return. The handler, the file table and the log all share m_mutex, so a test can
 * add files and read the log while the server thread is answering. The constructor returns only
 * once the server is running. The destructor stops the server and joins its thread.
 */
#include "support/update_site_test_server.h"

#include <httplib.h>

#include <stdexcept>

UpdateSiteTestServer::UpdateSiteTestServer()
    : m_server(std::make_unique<httplib::Server>()) {
    // Idle kept-alive connections are closed after one second.
    m_server->set_keep_alive_timeout(1);
    // Packages go out as they are, not compressed for Qt's Accept-Encoding.
    m_server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // With the header removed before routing, httplib sees no encoding it may use, so bodies
        // go out uncompressed. Returning Unhandled lets normal routing run afterwards.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    m_server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        File file;
        bool found = false;
        {
            // The lock covers only the logging and the lookup. The file is copied out, so the
            // delay and the body transfer happen without holding it.
            std::lock_guard lock(m_mutex);
            std::string query;
            for (const auto& [name, value] : request.params)
                query += (query.empty() ? "" : "&") + name + "=" + value;
            m_log.push_back({request.path, query, request.get_header_value("User-Agent"),
                             request.get_header_value("Cache-Control")});
            const auto it = m_files.find(request.path);
            if (it != m_files.end()) {
                file = it->second;
                found = true;
            }
        }
        if (!found) {
            response.status = 404;
            response.set_content("not found", "text/plain");
            return;
        }
        // The delay comes before the redirect check, so a redirect can be slow as well.
        if (file.delay.count() > 0)
            std::this_thread::sleep_for(file.delay);
        if (!file.redirectTo.empty()) {
            response.set_redirect(file.redirectTo, 302);
            return;
        }
        response.status = file.status;
        // Small pieces with a pause between them, so the client sees the body arrive in parts.
        auto body = std::make_shared<std::string>(file.body);
        // Only a chunked answer has an end to announce.
        const auto provide = [body](size_t offset, httplib::DataSink& sink, bool chunked) {
            // Each call sends at most 16 KiB. A 40 KiB body goes out as 16384, 16384 and 8192
            // bytes. An empty body writes nothing.
            const size_t chunk = std::min<size_t>(16 * 1024, body->size() - offset);
            if (chunk > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                sink.write(body->data() + offset, chunk);
            }
            // The fixed-length provider stops once Content-Length bytes are out. The chunked one
            // must call done() to send the terminating chunk.
            if (chunked && offset + chunk >= body->size())
                sink.done();
            return true;
        };
        if (file.contentLength) {
            response.set_content_provider(
                body->size(), "application/octet-stream",
                [provide](size_t offset, size_t, httplib::DataSink& sink) {
                    return provide(offset, sink, false);
                });
        } else {
            response.set_chunked_content_provider(
                "application/octet-stream", [provide](size_t offset, httplib::DataSink& sink) {
                    return provide(offset, sink, true);
                });
        }
    });
    // Binding before listening gives the port at once, so url() is valid as soon as construction
    // ends.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server: no free port on 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // Blocks until the listener thread is running, so a test never connects before the server has
    // started.
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

UpdateSiteTestServer::~UpdateSiteTestServer() {
    // stop() makes listen_after_bind return, which lets the join below finish.
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString UpdateSiteTestServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void UpdateSiteTestServer::put(const std::string& path, File file) {
    std::lock_guard lock(m_mutex);
    m_files[path] = std::move(file);
}

std::vector<UpdateSiteTestServer::LoggedRequest> UpdateSiteTestServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}
