#pragma once

class SqliteHelper;
class SettingsStore;

// The six sample plans of the very first start.
class DefaultDataService {
public:
    DefaultDataService(SqliteHelper& database, SettingsStore& settings);

    // Inserts the sample plans when the flag is not set and the store holds no plan (archived
    // ones included), then sets the flag; the number of plans inserted. A store failure stops
    // the seeding, leaves the flag unset and is thrown to the caller.
    int seedDefaultDataIfEmpty();

private:
    SqliteHelper& m_database;
    SettingsStore& m_settings;
};
