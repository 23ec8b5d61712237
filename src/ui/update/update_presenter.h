#pragma once

class HomeDashboardScreen;
class QWidget;
class UpdateService;

// Connects a main window to the update service: the periodic check runs from the window's
// first frame until it closes, the banner shows while an update is available, and the
// banner's button opens the update dialog.
void connectUpdates(HomeDashboardScreen& home, UpdateService& service);

// The on-demand check of the settings screen: the update dialog when a newer version exists
// (a postponed one included), else a green message naming the current version.
void checkForUpdatesFrom(QWidget* screen, UpdateService& service);
