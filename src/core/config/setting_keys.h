#pragma once

#include "core/utils/settings_store.h"

// Every key of the settings store, with its type and default. Nothing else spells a key.
// The names are the stored format (the settings file of earlier versions); never rename one.
namespace SettingKeys {

// Default data
inline constexpr Setting<bool> hasSeededDefaultData{"has_seeded_default_data", false};

// Notifications: "silent", "vibrate" or "sound"; any other text reads as sound.
inline constexpr Setting<QString> notificationAlertMode{"notification_alert_mode", "sound"};

// Appearance
inline constexpr Setting<QString> themeMode{"app_theme_mode", "light"};
inline constexpr Setting<qint64> colorThemeIndex{"app_color_theme_index", 0};
inline constexpr Setting<QString> dashboardViewMode{"app_dashboard_view_mode", "minimal"};
// Absent in settings of older versions: the header style then follows plainFixedSections.
inline constexpr Setting<QString> headerStyle{"app_header_style", "themePrimary"};
inline constexpr Setting<bool> plainFixedSections{"app_plain_fixed_sections", false};
inline constexpr Setting<double> fontScale{"app_font_scale", 1.0};

// Backup: the deleted-item map as the JSON text of an object; empty means no tombstones.
inline constexpr Setting<QString> deletedPaymentIds{"app_deleted_payment_ids_map", ""};

// Cloud account session. The token is only read here, where earlier versions kept it: it moves
// to the credential store on start and is never written here again.
inline constexpr Setting<QString> cloudToken{"tessar_pb_token", ""};
inline constexpr Setting<QString> cloudUserId{"tessar_pb_user_id", ""};
inline constexpr Setting<QString> cloudEmail{"tessar_pb_email", ""};
inline constexpr Setting<QString> cloudName{"tessar_pb_name", ""};

// Cloud sync. The two times are absent until the first sync and change.
inline constexpr Setting<QString> lastSyncTime{"last_sync_time", ""};
inline constexpr Setting<QString> lastSyncDevice{"last_sync_device", ""};
inline constexpr Setting<bool> autoSyncEnabled{"auto_sync_enabled", true};
inline constexpr Setting<QString> lastLocalMutationTime{"last_local_mutation_time", ""};
// The cloud record as last brought in step: "<record id> <its updated> <journal mark>". A sync
// that finds it unchanged on both sides transfers nothing more; whatever changes the local
// data outside the journal (restore, merge) removes it.
inline constexpr Setting<QString> lastSyncRemoteStamp{"last_sync_remote_stamp", ""};

// App lock. The lockout and background times are milliseconds since the epoch, absent when
// there is none.
inline constexpr Setting<bool> securityRequired{"security_required", false};
inline constexpr Setting<QString> pinCodeHash{"security_pin_code_hash", ""};
// A plain PIN left by earlier versions: read to verify and migrate it, never written.
inline constexpr Setting<QString> legacyPinCode{"security_pin_code", ""};
inline constexpr Setting<qint64> failedPinAttempts{"security_failed_attempts", 0};
inline constexpr Setting<qint64> lockoutUntil{"security_lockout_until", 0};
inline constexpr Setting<bool> biometricEnabled{"security_biometric_enabled", false};
// -1 never, 0 at once (after a short grace), N > 0 after N minutes in the background.
inline constexpr Setting<qint64> lockTimeoutMinutes{"security_lock_timeout_minutes", 5};
inline constexpr Setting<qint64> lastBackgroundTime{"security_last_background_time", 0};

// Analytics
inline constexpr Setting<bool> showExpenseNumbers{"show_expense_numbers", true};

// Reminders while the program is closed: the settings screen's switch, and whether the first
// start of the installed program has set up the session's daily pass.
inline constexpr Setting<bool> reminderTimerEnabled{"app_reminder_timer_enabled", true};
inline constexpr Setting<bool> reminderTimerSetUp{"app_reminder_timer_set_up", false};

// The calendar file (.ics) rewritten after every change, and the folder it is kept in.
inline constexpr Setting<bool> calendarFileEnabled{"app_calendar_file_enabled", false};
inline constexpr Setting<QString> calendarFileFolder{"app_calendar_file_folder", ""};

// Licence agreement
inline constexpr Setting<bool> eulaAccepted{"eula_accepted_v1", false};

} // namespace SettingKeys
