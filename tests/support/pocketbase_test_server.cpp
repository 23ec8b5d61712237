#include "support/pocketbase_test_server.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Only this collection exists; any other name gets the missing-collection 404.
const char* const kCollection = "odeme_verileri";
const char* const kCollectionId = "pbc_3142635823";
const char* const kUsersId = "_pb_users_auth_";

// Picks lowercase letters and digits uniformly. Each thread has its own engine, so handler threads
// and the test thread need no lock to call it.
std::string randomText(std::size_t length) {
    static thread_local std::mt19937_64 engine{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // sizeof counts the terminating NUL, so the last valid index is sizeof - 2.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string text(length, 'a');
    for (char& c : text)
        c = alphabet[pick(engine)];
    return text;
}

// JWT parts use URL-safe base64 without '=' padding.
std::string base64Url(const QByteArray& bytes) {
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

// Error bodies have PocketBase's shape: per-field `data`, a `message` and the `status` repeated.
void sendError(httplib::Response& response, int status, const std::string& message,
               Json data = Json::object()) {
    const Json body = {{"data", std::move(data)}, {"message", message}, {"status", status}};
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void sendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

const char* const kNotFound = "The requested resource wasn't found.";
const char* const kBadRequest = "Something went wrong while processing your request.";

// The JSON body of a request, as PocketBase binds it; a std::nullopt after an error answer.
std::optional<Json> bindBody(const httplib::Request& request, httplib::Response& response,
                             const char* invalidMessage) {
    // An empty body counts as an empty object, so required-field checks report the missing fields
    // rather than a parse error.
    if (request.body.empty())
        return Json::object();
    const std::string type = request.get_header_value("Content-Type");
    // Accepts any Content-Type that starts with application/json, so a suffix such as ";
    // charset=utf-8" passes.
    if (type.rfind("application/json", 0) != 0) {
        sendError(response, 400, "Unsupported Content-Type.");
        return std::nullopt;
    }
    // Non-throwing parse: bad JSON yields a discarded value. Valid JSON that is not an object,
    // such as an array, is refused the same way.
    Json parsed = Json::parse(request.body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        sendError(response, 400, invalidMessage);
        return std::nullopt;
    }
    return parsed;
}

// A JSON field's value as stored: JSON-looking text becomes the JSON it holds.
Json normaliseJsonField(const Json& value) {
    if (!value.is_string())
        return value;
    const std::string& text = value.get_ref<const std::string&>();
    // Text "12" becomes the number 12 and "[1]" an array. Text that only starts like JSON, such as
    // "-x", fails to parse and stays a string.
    if (text == "true" || text == "false" || text == "null")
        return Json::parse(text);
    if (!text.empty() && (text[0] == '{' || text[0] == '[' || text[0] == '"' || text[0] == '-' ||
                          std::isdigit(static_cast<unsigned char>(text[0])))) {
        Json parsed = Json::parse(text, nullptr, false);
        if (!parsed.is_discarded())
            return parsed;
    }
    return value;
}

// A small part of PocketBase's filter language: `field = "text"` and `field != "text"`
// joined by &&, strings in single or double quotes with backslash escapes.
struct Condition {
    std::string field;
    bool equal = true;
    std::string value;
};

// Returns nullopt for anything outside the grammar: a missing field name, an operator other than =
// or !=, an unquoted or unclosed value, or a joiner other than &&. For example, `a = 'x' && b !=
// "y"` gives two conditions.
std::optional<std::vector<Condition>> parseFilter(const std::string& text) {
    std::vector<Condition> conditions;
    std::size_t at = 0;
    const auto skipBlanks = [&] {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    };
    for (;;) {
        skipBlanks();
        Condition condition;
        while (at < text.size() &&
               (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            condition.field += text[at++];
        if (condition.field.empty())
            return std::nullopt;
        skipBlanks();
        // `at` never exceeds the text's length here, so compare sees at most an empty tail and
        // does not throw.
        if (text.compare(at, 2, "!=") == 0) {
            condition.equal = false;
            at += 2;
        } else if (at < text.size() && text[at] == '=') {
            ++at;
        } else {
            return std::nullopt;
        }
        skipBlanks();
        if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
            return std::nullopt;
        const char quote = text[at++];
        bool closed = false;
        while (at < text.size()) {
            char c = text[at++];
            // A backslash takes the next character literally, except n, t and r, which become
            // control characters. A lone backslash at the very end is kept as an ordinary
            // character.
            if (c == '\\' && at < text.size()) {
                c = text[at++];
                condition.value += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
                continue;
            }
            if (c == quote) {
                closed = true;
                break;
            }
            condition.value += c;
        }
        if (!closed)
            return std::nullopt;
        conditions.push_back(std::move(condition));
        skipBlanks();
        // Blanks may trail the last condition, but a trailing && with nothing after it fails at
        // the next field name.
        if (at == text.size())
            return conditions;
        if (text.compare(at, 2, "&&") != 0)
            return std::nullopt;
        at += 2;
    }
}

// The names a sort key may use; listRecords refuses data on its own.
const std::vector<std::string> kRecordFields = {"id",          "user_id", "data",   "last_modified",
                                                "device_name", "created", "updated"};

bool isField(const std::string& name) {
    return std::find(kRecordFields.begin(), kRecordFields.end(), name) != kRecordFields.end();
}

} // namespace

// An absent parameter reads as an empty string, the same as one sent empty.
std::string PocketBaseTestServer::LoggedRequest::param(const std::string& name) const {
    const auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// The secret is per instance, so tokens from one server never verify on another.
PocketBaseTestServer::PocketBaseTestServer()
    : m_server(std::make_unique<httplib::Server>())
    , m_secret(randomText(32)) {
    m_server->set_keep_alive_timeout(1);
    // A generous httplib limit leaves body-size refusals to recordBody, which answers with
    // PocketBase's JSON 413 body.
    m_server->set_payload_max_length(std::size_t(256) * 1024 * 1024);
    // Plain handlers rather than a pre-routing one: only they see the request body.
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(m_mutex);
            // The request is logged before faults and routing, so requests a fault answers or
            // delays are still counted.
            LoggedRequest logged{request.method, request.path, {}, {}, request.body};
            for (const auto& [name, value] : request.params)
                logged.params.emplace(name, value);
            logged.authorization = request.get_header_value("Authorization");
            m_log.push_back(std::move(logged));
        }
        // A fault that answers skips routing. A fault with only a delay, or with status 0, lets
        // the normal handler run afterwards.
        if (!applyFault(request, response))
            route(request, response);
        std::lock_guard lock(m_mutex);
        // Counted after the answer is built, so fault bodies count too; a 204 delete adds nothing.
        m_answerBytes += response.body.size();
    };
    // PocketBase answers uncompressed; Debian's cpp-httplib would brotli-compress for Qt's
    // Accept-Encoding, which costs seconds for a few megabytes.
    m_server->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        // The handler's request is const, so the cast is needed to drop the header that would make
        // httplib compress the answer.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Every path for these four methods goes to dispatch, which routes by itself, so unknown paths
    // still get PocketBase-style 404 bodies.
    m_server->Get(".*", dispatch);
    m_server->Post(".*", dispatch);
    m_server->Patch(".*", dispatch);
    m_server->Delete(".*", dispatch);
    // Binding before the thread starts means url() has the port as soon as the constructor
    // returns.
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0)
        throw std::runtime_error("test server: no free port on 127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so a quick test would hang in join().
    while (!m_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

PocketBaseTestServer::~PocketBaseTestServer() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, then notified, so a fault delay waiting in applyFault wakes at once
        // instead of holding up shutdown.
        m_stopped = true;
    }
    m_stopping.notify_all();
    m_server->stop();
    if (m_thread.joinable())
        m_thread.join();
}

QString PocketBaseTestServer::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

// Uses the first queued fault whose method matches (an empty method matches any) and whose path
// substring occurs in the request path. Returns true when the fault has dealt with the request.
bool PocketBaseTestServer::applyFault(const httplib::Request& request,
                                      httplib::Response& response) {
    std::unique_lock lock(m_mutex);
    const auto fault = std::find_if(m_faults.begin(), m_faults.end(), [&](const Fault& f) {
        return (f.method.empty() || f.method == request.method) &&
               request.path.find(f.pathContains) != std::string::npos;
    });
    if (fault == m_faults.end())
        return false;
    // The fault is copied first because erasing it invalidates the iterator. With times 2 it
    // serves two requests and is then removed; with times 0 or less it never runs out.
    const Fault chosen = *fault;
    if (fault->times > 0 && --fault->times == 0)
        m_faults.erase(fault);
    if (chosen.delay.count() > 0) {
        // wait_for releases the lock while waiting, so other requests and test calls go on during
        // the delay. The destructor's notify ends the wait early, and routing is then skipped.
        m_stopping.wait_for(lock, chosen.delay, [this] { return m_stopped; });
        if (m_stopped)
            return true;
    }
    if (chosen.status == 0)
        return false;
    // The response is built from the copy, so the lock is no longer needed.
    lock.unlock();
    for (const auto& [name, value] : chosen.headers)
        response.set_header(name, value);
    // Without a body, the fault answers with a PocketBase-style error at the fault's status.
    if (chosen.body.empty()) {
        sendError(response, chosen.status, "Injected failure.");
    } else {
        response.status = chosen.status;
        response.set_content(chosen.body, chosen.contentType.c_str());
    }
    return true;
}

// The two auth endpoints are matched first and need no collection. Every other path must be
// /api/collections/<name>/records, optionally followed by /<id>.
void PocketBaseTestServer::route(const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    const std::string& method = request.method;
    if (path == "/api/collections/users/auth-with-password" && method == "POST")
        return authWithPassword(request, response);
    if (path == "/api/collections/users/auth-refresh" && method == "POST")
        return authRefresh(request, response);

    const std::string prefix = "/api/collections/";
    if (path.rfind(prefix, 0) != 0) {
        sendError(response, 404, "Not Found.");
        return;
    }
    std::string rest = path.substr(prefix.size());
    const std::size_t slash = rest.find('/');
    const std::string collection = rest.substr(0, slash);
    // `rest` keeps its leading slash; a bare collection path leaves it empty and falls through to
    // the final 404.
    rest = slash == std::string::npos ? std::string() : rest.substr(slash);
    {
        std::lock_guard lock(m_mutex);
        // setCollectionPresent(false) makes the collection answer as an unknown one, with the
        // message depending on the method as PocketBase's does.
        if (collection != kCollection || !m_collectionPresent) {
            sendError(response, 404,
                      method == "GET" || method == "DELETE"
                          ? "Missing collection context."
                          : "Missing or invalid collection context.");
            return;
        }
    }
    if (rest == "/records") {
        if (method == "GET")
            return listRecords(request, response);
        if (method == "POST")
            return createRecord(request, response);
    } else if (rest.rfind("/records/", 0) == 0) {
        // Everything after /records/ is taken as the id, slashes included, so an unknown id gets
        // its 404 from the handler.
        const std::string id = rest.substr(std::string("/records/").size());
        if (method == "GET")
            return viewRecord(id, request, response);
        if (method == "PATCH")
            return updateRecord(id, request, response);
        if (method == "DELETE")
            return deleteRecord(id, request, response);
    }
    sendError(response, 404, "Not Found.");
}

void PocketBaseTestServer::authWithPassword(const httplib::Request& request,
                                            httplib::Response& response) {
    const std::optional<Json> body =
        bindBody(request, response, "An error occurred while loading the submitted data.");
    if (!body)
        return;
    // Each missing or blank field is reported under its own name, with a validation_required code.
    Json missing = Json::object();
    for (const char* field : {"identity", "password"}) {
        const auto it = body->find(field);
        if (it == body->end() || !it->is_string() || it->get_ref<const std::string&>().empty())
            missing[field] = {{"code", "validation_required"}, {"message", "Cannot be blank."}};
    }
    if (!missing.empty()) {
        sendError(response, 400, "An error occurred while validating the submitted data.", missing);
        return;
    }
    std::lock_guard lock(m_mutex);
    const std::string identity = (*body)["identity"];
    const std::string password = (*body)["password"];
    // Identity is matched only against email, and a wrong password gets the same answer as an
    // unknown email.
    const auto user = std::find_if(m_users.begin(), m_users.end(), [&](const User& u) {
        return u.email == identity && u.password == password;
    });
    if (user == m_users.end()) {
        sendError(response, 400, "Failed to authenticate.");
        return;
    }
    Json record = {{"avatar", ""},
                   {"collectionId", kUsersId},
                   {"collectionName", "users"},
                   {"created", user->created},
                   {"email", user->email},
                   {"emailVisibility", false},
                   {"id", user->id},
                   {"updated", user->created},
                   {"verified", true}};
    if (user->name)
        record["name"] = *user->name;
    sendJson(response, 200, {{"record", record}, {"token", issueToken(*user)}});
}

void PocketBaseTestServer::authRefresh(const httplib::Request& request,
                                       httplib::Response& response) {
    // The lock is taken before authId because verifying a token reads m_users and the clock
    // offset.
    std::lock_guard lock(m_mutex);
    const std::string id = authId(request);
    const auto user =
        std::find_if(m_users.begin(), m_users.end(), [&](const User& u) { return u.id == id; });
    // An expired token, or one issued before setPassword changed the user's token key, gets the
    // same 401 as no token.
    if (id.empty() || user == m_users.end()) {
        sendError(response, 401, "The request requires valid record authorization token.");
        return;
    }
    Json record = {{"collectionId", kUsersId},
                   {"collectionName", "users"},
                   {"email", user->email},
                   {"id", user->id}};
    if (user->name)
        record["name"] = *user->name;
    sendJson(response, 200, {{"record", record}, {"token", issueToken(*user)}});
}

void PocketBaseTestServer::listRecords(const httplib::Request& request,
                                       httplib::Response& response) {
    const std::string filter = request.get_param_value("filter");
    const std::string sort = request.get_param_value("sort");
    // Filters that name @request or @collection are refused, as they are for a caller who is not a
    // superuser.
    if (filter.find("@request.") != std::string::npos ||
        filter.find("@collection.") != std::string::npos) {
        sendError(response, 403, "Only superusers can filter by @request.");
        return;
    }
    int page = 1;
    int perPage = 30;
    // std::stoi throws on text without a leading number, while text such as "2x" reads as 2.
    try {
        if (request.has_param("page"))
            page = std::stoi(request.get_param_value("page"));
        if (request.has_param("perPage"))
            perPage = std::stoi(request.get_param_value("perPage"));
    } catch (const std::exception&) {
        sendError(response, 400, kBadRequest);
        return;
    }
    // Out-of-range values are clamped rather than refused: page 0 becomes 1, perPage 0 or less
    // becomes 30, and 5000 becomes 1000.
    page = std::max(page, 1);
    perPage = perPage <= 0 ? 30 : std::min(perPage, 1000);

    std::vector<Condition> conditions;
    if (!filter.empty()) {
        const auto parsed = parseFilter(filter);
        if (!parsed) {
            sendError(response, 400, kBadRequest);
            return;
        }
        conditions = *parsed;
    }
    std::vector<std::pair<std::string, bool>> sortKeys; // field, descending
    std::size_t start = 0;
    // Splits the sort string on commas; a leading '-' means descending and a leading '+' is
    // dropped. An empty key, from "a,,b" or a trailing comma, fails the field check below.
    while (!sort.empty() && start <= sort.size()) {
        std::size_t comma = sort.find(',', start);
        std::string key =
            sort.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const bool descending = !key.empty() && key[0] == '-';
        if (descending || (!key.empty() && key[0] == '+'))
            key.erase(0, 1);
        sortKeys.emplace_back(key, descending);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    for (const auto& [key, descending] : sortKeys) {
        // data cannot be a sort key because it is kept as raw text outside recordMeta.
        if (!isField(key) || key == "data") {
            sendError(response, 400, kBadRequest);
            return;
        }
    }

    std::lock_guard lock(m_mutex);
    const std::string caller = authId(request);
    std::vector<std::pair<Json, const Record*>> visible;
    // Other users' records are left out rather than refused, so an anonymous or foreign caller
    // gets an empty page.
    for (const Record& record : m_records) {
        // listRule: @request.auth.id != "" && user_id = @request.auth.id
        if (caller.empty() || record.userId != caller)
            continue;
        Json shown = recordMeta(record);
        const bool matches =
            std::all_of(conditions.begin(), conditions.end(), [&](const Condition& c) {
                // Conditions compare only against metadata. A field not in recordMeta, data
                // included, reads as null with the text "null"; other non-string values compare by
                // their JSON text.
                const Json& value = shown[c.field];
                const std::string text =
                    value.is_string() ? value.get<std::string>() : value.dump();
                return (text == c.value) == c.equal;
            });
        if (matches)
            visible.emplace_back(std::move(shown), &record);
    }
    // The stable sort keeps insertion order among ties, so with no sort keys the records come in
    // creation order.
    std::stable_sort(visible.begin(), visible.end(), [&](const auto& a, const auto& b) {
        for (const auto& [key, descending] : sortKeys) {
            // Stamps with the same millisecond keep creation order, as SQLite's rowid would.
            const std::string left = a.first[key].template get<std::string>();
            const std::string right = b.first[key].template get<std::string>();
            if (left != right)
                return descending ? left > right : left < right;
        }
        return false;
    });
    const int total = int(visible.size());
    std::string items = "[";
    // With 45 matches, perPage 20 and page 3, indices 40 to 44 are returned and totalPages is (45
    // + 19) / 20 = 3. A page past the end gives an empty list.
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
        if (items.size() > 1)
            items += ',';
        // Items are built as text so each record's data goes out exactly as stored, without being
        // re-serialised.
        items += shownRecord(*visible[std::size_t(i)].second, request);
    }
    items += ']';
    const Json rest = {{"page", page},
                       {"perPage", perPage},
                       {"totalItems", total},
                       {"totalPages", (total + perPage - 1) / perPage}};
    response.status = 200;
    // rest.dump() starts with '{', which is dropped so its keys join the items in the same object.
    response.set_content("{\"items\":" + items + "," + rest.dump().substr(1), "application/json");
}

// The body size is checked against m_bodyLimit before any parsing, and too large a body gets 413.
std::optional<Json> PocketBaseTestServer::recordBody(const httplib::Request& request,
                                                     httplib::Response& response) {
    {
        std::lock_guard lock(m_mutex);
        if (request.body.size() > m_bodyLimit) {
            sendError(response, 413, "Request entity too large.");
            return std::nullopt;
        }
    }
    return bindBody(request, response, "Failed to read the submitted data.");
}

void PocketBaseTestServer::createRecord(const httplib::Request& request,
                                        httplib::Response& response) {
    const std::optional<Json> body = recordBody(request, response);
    if (!body)
        return;
    std::lock_guard lock(m_mutex);
    const std::string caller = authId(request);
    Record record;
    record.id = newId();
    record.userId = body->value("user_id", std::string());
    // data sent as JSON-looking text is stored as the JSON it holds; dataText keeps the serialised
    // form.
    if (body->contains("data"))
        record.dataText = normaliseJsonField(std::move((*body)["data"])).dump();
    record.lastModified = body->value("last_modified", std::string());
    record.deviceName = body->value("device_name", std::string());
    // createRule: @request.auth.id != "" && user_id = @request.auth.id
    if (caller.empty() || record.userId != caller) {
        sendError(response, 400, "Failed to create record.");
        return;
    }
    // The limit applies to data's serialised length, not to the whole body.
    if (record.dataText.size() > m_jsonMaxSize) {
        sendError(response, 400, "Failed to create record.",
                  {{"data",
                    {{"code", "validation_json_size_limit"},
                     {"message", "The maximum allowed JSON size is " +
                                     std::to_string(m_jsonMaxSize) + " bytes."},
                     {"params", {{"maxSize", m_jsonMaxSize}}}}}});
        return;
    }
    // Each user may own only one record, so a second create for the same user_id fails with a
    // not-unique error.
    const bool taken = std::any_of(m_records.begin(), m_records.end(),
                                   [&](const Record& r) { return r.userId == record.userId; });
    if (taken) {
        sendError(response, 400, "Failed to create record.",
                  {{"user_id",
                    {{"code", "validation_not_unique"}, {"message", "Value must be unique."}}}});
        return;
    }
    // stamp() strictly increases, so created and updated order records even within one
    // millisecond.
    record.created = record.updated = stamp();
    response.status = 200;
    // The answer is built before the record is moved into the list.
    response.set_content(shownRecord(record, request), "application/json");
    m_records.push_back(std::move(record));
}

void PocketBaseTestServer::viewRecord(const std::string& id, const httplib::Request& request,
                                      httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    const Record* record = findRecord(id);
    const std::string caller = authId(request);
    // Another user's record gets the same 404 as a missing one.
    if (!record || caller.empty() || record->userId != caller) {
        sendError(response, 404, kNotFound);
        return;
    }
    response.status = 200;
    response.set_content(shownRecord(*record, request), "application/json");
}

void PocketBaseTestServer::updateRecord(const std::string& id, const httplib::Request& request,
                                        httplib::Response& response) {
    const std::optional<Json> body = recordBody(request, response);
    if (!body)
        return;
    std::lock_guard lock(m_mutex);
    Record* record = findRecord(id);
    const std::string caller = authId(request);
    if (!record || caller.empty() || record->userId != caller) {
        sendError(response, 404, kNotFound);
        return;
    }
    // A user_id other than the caller's gets 404. user_id is never written, even when it equals
    // the caller's.
    if (body->contains("user_id") && (*body)["user_id"] != caller) {
        sendError(response, 404, kNotFound);
        return;
    }
    std::optional<std::string> dataText;
    if (body->contains("data"))
        dataText = normaliseJsonField(std::move((*body)["data"])).dump();
    // The size check comes before any write, so a refused update leaves the record unchanged.
    if (dataText && dataText->size() > m_jsonMaxSize) {
        sendError(response, 400, "Failed to update record.",
                  {{"data",
                    {{"code", "validation_json_size_limit"},
                     {"message", "The maximum allowed JSON size is " +
                                     std::to_string(m_jsonMaxSize) + " bytes."},
                     {"params", {{"maxSize", m_jsonMaxSize}}}}}});
        return;
    }
    if (dataText)
        record->dataText = std::move(*dataText);
    // Non-string last_modified or device_name values are ignored, while the update still succeeds
    // and bumps `updated`.
    if (body->contains("last_modified") && (*body)["last_modified"].is_string())
        record->lastModified = (*body)["last_modified"];
    if (body->contains("device_name") && (*body)["device_name"].is_string())
        record->deviceName = (*body)["device_name"];
    record->updated = stamp();
    response.status = 200;
    response.set_content(shownRecord(*record, request), "application/json");
}

void PocketBaseTestServer::deleteRecord(const std::string& id, const httplib::Request& request,
                                        httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    const std::string caller = authId(request);
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const Record& r) { return r.id == id; });
    if (it == m_records.end() || caller.empty() || it->userId != caller) {
        sendError(response, 404, kNotFound);
        return;
    }
    m_records.erase(it);
    // The 204 answer carries no body.
    response.status = 204;
}

// Strips an optional "Bearer " prefix, so a bare token works too. Returns an empty id for any
// token that fails verification.
std::string PocketBaseTestServer::authId(const httplib::Request& request) const {
    std::string token = request.get_header_value("Authorization");
    if (token.rfind("Bearer ", 0) == 0)
        token.erase(0, 7);
    return verifyToken(token).value_or(std::string());
}

std::string PocketBaseTestServer::issueToken(const User& user) const {
    // The expiry uses the shifted clock, in whole seconds, so advanceClock can make tokens expire.
    const auto expiry = std::chrono::duration_cast<std::chrono::seconds>(
                            (now() + m_tokenLifetime).time_since_epoch())
                            .count();
    const Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const Json payload = {{"collectionId", kUsersId},
                          {"exp", expiry},
                          {"id", user.id},
                          {"refreshable", true},
                          {"type", "auth"}};
    const std::string unsigned_ = base64Url(QByteArray::fromStdString(header.dump())) + '.' +
                                  base64Url(QByteArray::fromStdString(payload.dump()));
    // The key is the user's token key joined to the server secret, so a new key from setPassword
    // invalidates that user's earlier tokens.
    const QByteArray signature = QMessageAuthenticationCode::hash(
        QByteArray::fromStdString(unsigned_), QByteArray::fromStdString(user.tokenKey + m_secret),
        QCryptographicHash::Sha256);
    return unsigned_ + '.' + base64Url(signature);
}

std::optional<std::string> PocketBaseTestServer::verifyToken(const std::string& token) const {
    const std::size_t first = token.find('.');
    // Needs two dots. The payload between them is decoded first to find the user, because the
    // signing key depends on the user.
    const std::size_t second = token.find('.', first == std::string::npos ? 0 : first + 1);
    if (first == std::string::npos || second == std::string::npos)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        QByteArray::fromStdString(token.substr(first + 1, second - first - 1)),
        QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const Json payload = Json::parse(decoded.decoded.toStdString(), nullptr, false);
    if (!payload.is_object() || !payload.contains("id") || !payload["id"].is_string() ||
        !payload.contains("exp") || !payload["exp"].is_number())
        return std::nullopt;
    const std::string id = payload["id"];
    const auto user =
        std::find_if(m_users.begin(), m_users.end(), [&](const User& u) { return u.id == id; });
    if (user == m_users.end())
        return std::nullopt;
    const QByteArray expected = QMessageAuthenticationCode::hash(
        QByteArray::fromStdString(token.substr(0, second)),
        QByteArray::fromStdString(user->tokenKey + m_secret), QCryptographicHash::Sha256);
    // The expected signature is re-encoded and compared with the token's third part as text.
    if (base64Url(expected) != token.substr(second + 1))
        return std::nullopt;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now().time_since_epoch()).count();
    // A token whose exp equals the current second is already invalid.
    if (payload["exp"].get<long long>() <= seconds)
        return std::nullopt;
    return id;
}

std::chrono::system_clock::time_point PocketBaseTestServer::now() const {
    // Every server-side time read goes through this offset, which advanceClock moves.
    return std::chrono::system_clock::now() + m_clockOffset;
}

std::string PocketBaseTestServer::stamp() {
    long long millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now().time_since_epoch()).count();
    // Stamps always increase, even within one millisecond or after the clock moves back: with the
    // last stamp at 1000 and now at 1000, the stamp is 1001.
    millis = std::max(millis, m_lastStampMillis + 1);
    m_lastStampMillis = millis;
    // Qt rather than gmtime_r, which Windows lacks.
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz'Z'"))
        .toStdString();
}

std::string PocketBaseTestServer::newId() const {
    return randomText(15);
}

// All record fields except data. nlohmann::json objects keep keys sorted, so the field order is
// alphabetical.
Json PocketBaseTestServer::recordMeta(const Record& record) {
    return {{"collectionId", kCollectionId},
            {"collectionName", kCollection},
            {"created", record.created},
            {"device_name", record.deviceName},
            {"id", record.id},
            {"last_modified", record.lastModified},
            {"updated", record.updated},
            {"user_id", record.userId}};
}

// Callers hold m_mutex. Without a fields parameter, the whole record is returned.
std::string PocketBaseTestServer::shownRecord(const Record& record,
                                              const httplib::Request& request) {
    if (!request.has_param("fields"))
        return recordText(record);
    // PocketBase's "fields": only the named fields, in the record's order.
    const std::string wanted = "," + request.get_param_value("fields") + ",";
    const auto named = [&wanted](const std::string& field) {
        // Names are wrapped in commas so "id" does not match inside "user_id"; spaces around names
        // in the parameter stop them matching.
        return wanted.find("," + field + ",") != std::string::npos;
    };
    Json shown = Json::object();
    const Json meta = recordMeta(record);
    for (const auto& [field, value] : meta.items())
        if (named(field))
            shown[field] = value;
    std::string text = shown.dump();
    if (named("data"))
        text.insert(1, "\"data\":" + record.dataText + (shown.empty() ? "" : ","));
    return text;
}

std::string PocketBaseTestServer::recordText(const Record& record) {
    std::string text = recordMeta(record).dump();
    // recordMeta is never empty, so the inserted trailing comma always has a field after it.
    text.insert(1, "\"data\":" + record.dataText + ",");
    return text;
}

// The pointer is used only while the caller holds m_mutex, before m_records changes.
PocketBaseTestServer::Record* PocketBaseTestServer::findRecord(const std::string& id) {
    const auto it = std::find_if(m_records.begin(), m_records.end(),
                                 [&](const Record& r) { return r.id == id; });
    return it == m_records.end() ? nullptr : &*it;
}

std::string PocketBaseTestServer::addUser(const std::string& email, const std::string& password,
                                          std::optional<std::string> name) {
    std::lock_guard lock(m_mutex);
    // Each user gets a fresh token key, and `created` comes from stamp(), shared with records.
    User user{newId(), email, password, std::move(name), randomText(20), stamp()};
    m_users.push_back(user);
    return user.id;
}

// A new token key makes every token already issued for this user fail verification; an unknown id
// changes nothing.
void PocketBaseTestServer::setPassword(const std::string& userId, const std::string& password) {
    std::lock_guard lock(m_mutex);
    for (User& user : m_users) {
        if (user.id == userId) {
            user.password = password;
            user.tokenKey = randomText(20);
        }
    }
}

// Returns an empty string for an unknown user.
std::string PocketBaseTestServer::tokenFor(const std::string& userId) {
    std::lock_guard lock(m_mutex);
    for (const User& user : m_users) {
        if (user.id == userId)
            return issueToken(user);
    }
    return {};
}

// Affects only tokens issued afterwards; earlier tokens keep their exp.
void PocketBaseTestServer::setTokenLifetime(std::chrono::seconds lifetime) {
    std::lock_guard lock(m_mutex);
    m_tokenLifetime = lifetime;
}

// Offsets add up across calls and move both token expiry checks and record stamps.
void PocketBaseTestServer::advanceClock(std::chrono::seconds by) {
    std::lock_guard lock(m_mutex);
    m_clockOffset += by;
}

// Records come in stored order, each parsed back from the same text the server would send.
std::vector<Json> PocketBaseTestServer::records() const {
    std::lock_guard lock(m_mutex);
    std::vector<Json> list;
    for (const Record& record : m_records)
        list.push_back(Json::parse(recordText(record)));
    return list;
}

std::optional<Json> PocketBaseTestServer::recordOf(const std::string& userId) const {
    std::lock_guard lock(m_mutex);
    for (const Record& record : m_records) {
        if (record.userId == userId)
            return Json::parse(recordText(record));
    }
    return std::nullopt;
}

// Skips the auth rules and the one-record-per-user check, so tests can seed any state;
// last_modified is left unset.
std::string PocketBaseTestServer::insertRecord(const std::string& userId, const Json& data) {
    std::lock_guard lock(m_mutex);
    Record record;
    record.id = newId();
    record.userId = userId;
    record.dataText = data.dump();
    record.deviceName = "Android";
    record.created = record.updated = stamp();
    m_records.push_back(record);
    return record.id;
}

// Fields other than data must be given as JSON strings. An unknown field name only bumps
// `updated`, and an unknown id changes nothing.
void PocketBaseTestServer::setRecordField(const std::string& id, const std::string& field,
                                          const Json& value) {
    std::lock_guard lock(m_mutex);
    Record* record = findRecord(id);
    if (!record)
        return;
    if (field == "data")
        record->dataText = value.dump(); // stored as given, so tests can place text or odd values
    else if (field == "user_id")
        record->userId = value.get<std::string>();
    else if (field == "device_name")
        record->deviceName = value.get<std::string>();
    else if (field == "last_modified")
        record->lastModified = value.get<std::string>();
    record->updated = stamp();
}

void PocketBaseTestServer::setCollectionPresent(bool present) {
    std::lock_guard lock(m_mutex);
    m_collectionPresent = present;
}

// A limit on the serialised length of data, checked on create and update.
void PocketBaseTestServer::setJsonMaxSize(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_jsonMaxSize = bytes;
}

// A limit on the raw body length of record writes, answered with 413.
void PocketBaseTestServer::setBodyLimit(std::size_t bytes) {
    std::lock_guard lock(m_mutex);
    m_bodyLimit = bytes;
}

// Faults are tried in the order added, and the first match wins.
void PocketBaseTestServer::addFault(Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults.push_back(std::move(fault));
}

// Returns a copy, so the test can read it while the server keeps logging.
std::vector<PocketBaseTestServer::LoggedRequest> PocketBaseTestServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_log;
}

// The method must match exactly; the path matches by substring.
int PocketBaseTestServer::countRequests(const std::string& method,
                                        const std::string& pathContains) const {
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_log.begin(), m_log.end(), [&](const LoggedRequest& r) {
        return r.method == method && r.path.find(pathContains) != std::string::npos;
    }));
}

std::size_t PocketBaseTestServer::answerBytes() const {
    std::lock_guard lock(m_mutex);
    return m_answerBytes;
}

// Also resets answerBytes, so both the log and the byte count measure from the same point.
void PocketBaseTestServer::clearRequests() {
    std::lock_guard lock(m_mutex);
    m_log.clear();
    m_answerBytes = 0;
}
