#pragma once

#include "services/cloud_http.h"
#include "support/pocketbase_test_server.h"

#include <QString>

#include <chrono>

// The in-process PocketBase server with one user, up before the services that talk to it.
struct TestCloud {
    static inline const QString kEmail = QStringLiteral("ayse@example.com");
    static inline const QString kPassword = QStringLiteral("parola-123");

    TestCloud() {
        using namespace std::chrono_literals;
        server.addUser(kEmail.toStdString(), kPassword.toStdString(), "Ayşe");
        config.serverUrl = server.url();
        config.loginTimeout = 3s;
        config.refreshTimeout = 3s;
        config.listTimeout = 3s;
        config.writeTimeout = 3s;
        config.deleteTimeout = 3s;
    }

    PocketBaseTestServer server;
    SyncConfig config;
};
