#pragma once

#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// An in-process HTTP server on 127.0.0.1 (a free port, its own thread) that answers like a
// PocketBase 0.23+ server for what the cloud sync uses: users with passwords, expiring
// signed tokens, auth-with-password and auth-refresh, and the "odeme_verileri" collection
// with list (filter, sort, page, perPage, fields), view, create, update and delete under owner-only
// rules, with PocketBase's error bodies. Tests can inject refusals, delays and time-outs.
class PocketBaseTestServer {
public:
    using Json = nlohmann::json;

    struct Fault {
        std::string method;       // "" matches every method
        std::string pathContains; // "" matches every path
        int status = 0;           // 0: after the delay, answer normally
        std::string body;         // answer body for a status; PocketBase's envelope when empty
        std::string contentType = "application/json";
        std::chrono::milliseconds delay{0};
        int times = 1;                                                 // -1: every matching request
        std::vector<std::pair<std::string, std::string>> headers = {}; // e.g. a redirect's Location
    };

    struct LoggedRequest {
        std::string method;
        std::string path;
        std::multimap<std::string, std::string> params;
        std::string authorization;
        std::string body;
        std::string param(const std::string& name) const;
    };

    PocketBaseTestServer();
    ~PocketBaseTestServer();
    PocketBaseTestServer(const PocketBaseTestServer&) = delete;
    PocketBaseTestServer& operator=(const PocketBaseTestServer&) = delete;

    QString url() const;
    int port() const { return m_port; }

    // Users of the "users" collection; answers the new user's id. A null name leaves the key out.
    std::string addUser(const std::string& email, const std::string& password,
                        std::optional<std::string> name = std::string());
    // Changes the password; tokens issued before stop working, as on a real server.
    void setPassword(const std::string& userId, const std::string& password);
    // A valid token for the user, as a login would give.
    std::string tokenFor(const std::string& userId);
    void setTokenLifetime(std::chrono::seconds lifetime);
    // Moves the server's clock (token expiry, created/updated stamps).
    void advanceClock(std::chrono::seconds by);

    // The collection's records, in creation order, as the API shows them.
    std::vector<Json> records() const;
    std::optional<Json> recordOf(const std::string& userId) const;
    std::string insertRecord(const std::string& userId, const Json& data);
    void setRecordField(const std::string& id, const std::string& field, const Json& value);
    void setCollectionPresent(bool present);
    void setJsonMaxSize(std::size_t bytes);
    void setBodyLimit(std::size_t bytes);

    void addFault(Fault fault);
    std::vector<LoggedRequest> requests() const;
    int countRequests(const std::string& method, const std::string& pathContains = {}) const;
    // Clears the log of requests and the count of answer bytes.
    void clearRequests();
    // Bytes of the answer bodies sent since the last clearRequests().
    std::size_t answerBytes() const;

private:
    struct User {
        std::string id;
        std::string email;
        std::string password;
        std::optional<std::string> name;
        std::string tokenKey;
        std::string created;
    };
    struct Record {
        std::string id;
        std::string userId;
        std::string dataText = "null"; // the JSON field as serialized once
        std::string lastModified;
        std::string deviceName;
        std::string created;
        std::string updated;
        long long updatedMicros = 0;
    };

    void route(const httplib::Request& request, httplib::Response& response);
    bool applyFault(const httplib::Request& request, httplib::Response& response);
    void authWithPassword(const httplib::Request& request, httplib::Response& response);
    void authRefresh(const httplib::Request& request, httplib::Response& response);
    void listRecords(const httplib::Request& request, httplib::Response& response);
    // The record of a create or update request; answers 413 or 400 itself when there is none.
    std::optional<Json> recordBody(const httplib::Request& request, httplib::Response& response);
    void createRecord(const httplib::Request& request, httplib::Response& response);
    void viewRecord(const std::string& id, const httplib::Request& request,
                    httplib::Response& response);
    void updateRecord(const std::string& id, const httplib::Request& request,
                      httplib::Response& response);
    void deleteRecord(const std::string& id, const httplib::Request& request,
                      httplib::Response& response);

    // The caller's user id when the Authorization header holds a valid token, else "".
    std::string authId(const httplib::Request& request) const;
    std::optional<std::string> verifyToken(const std::string& token) const;
    std::string issueToken(const User& user) const;
    std::chrono::system_clock::time_point now() const;
    std::string stamp(); // "YYYY-MM-DD HH:MM:SS.mmmZ", strictly increasing
    std::string newId() const;
    // The record without "data" (what filters and sorts see), and its full answer text.
    static Json recordMeta(const Record& record);
    static std::string recordText(const Record& record);
    // The answer text for one record, limited to the request's "fields" when it names any.
    static std::string shownRecord(const Record& record, const httplib::Request& request);
    Record* findRecord(const std::string& id);

    mutable std::mutex m_mutex;
    std::condition_variable m_stopping;
    bool m_stopped = false;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;

    std::string m_secret;
    std::vector<User> m_users;
    std::vector<Record> m_records;
    std::vector<Fault> m_faults;
    std::vector<LoggedRequest> m_log;
    std::size_t m_answerBytes = 0;
    std::chrono::seconds m_tokenLifetime{604'800};
    std::chrono::seconds m_clockOffset{0};
    long long m_lastStampMillis = 0;
    bool m_collectionPresent = true;
    std::size_t m_jsonMaxSize = 5'242'880;
    std::size_t m_bodyLimit = 32u * 1024u * 1024u + 5'242'880;
};
