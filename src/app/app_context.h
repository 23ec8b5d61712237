#pragma once

#include <functional>

class AppLock;
class HomeDashboardScreen;
class PaymentRepository;
class SettingsStore;
class SqliteHelper;
class SystemAppearance;
class ThemeProvider;

// The shared objects, created once at start-up and alive until the program ends. Screens get
// what they need from here through their constructors.
struct AppContext {
    SettingsStore& settings;
    SqliteHelper& database;
    ThemeProvider& theme;
    PaymentRepository& repository;
    SystemAppearance& systemAppearance;
    // Optional: without a lock the main window is always shown.
    AppLock* lock = nullptr;
    // Called for every new main window (at start and after each unlock): puts the other
    // screens into its tabs and connects its add, transfer and update slots.
    std::function<void(HomeDashboardScreen&)> setUpMainScreen;
};
