#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

// An in-process HTTP server on 127.0.0.1 (a free port, its own thread) standing in for the
// maker's update site: files by path, with or without a content length, error statuses,
// redirects and slow answers. Remembers each request's path, query and User-Agent.
class UpdateSiteTestServer {
public:
    struct File {
        File(std::string body = {}, int status = 200, bool contentLength = true,
             std::string redirectTo = {}, std::chrono::milliseconds delay = {})
            : body(std::move(body))
            , status(status)
            , contentLength(contentLength)
            , redirectTo(std::move(redirectTo))
            , delay(delay) {}

        std::string body;
        int status;
        bool contentLength;     // false: chunked, no Content-Length header
        std::string redirectTo; // non-empty: a 302 to this address
        std::chrono::milliseconds delay;
    };
    struct LoggedRequest {
        std::string path;
        std::string query; // "name=value" pairs joined by "&", in order
        std::string userAgent;
        std::string cacheControl;
    };

    UpdateSiteTestServer();
    ~UpdateSiteTestServer();
    UpdateSiteTestServer(const UpdateSiteTestServer&) = delete;
    UpdateSiteTestServer& operator=(const UpdateSiteTestServer&) = delete;

    QString url() const;
    QString url(const std::string& path) const { return url() + QString::fromStdString(path); }
    void put(const std::string& path, File file);
    void put(const std::string& path, const QByteArray& body) {
        put(path, File{body.toStdString()});
    }
    std::vector<LoggedRequest> requests() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, File> m_files;
    std::vector<LoggedRequest> m_log;
};
