// gen_dataset PLANS OUT.db — writes a seeded synthetic data set into a new database file.

#include "dataset_generator.h"

#include "data/database/sqlite_helper.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_dataset PLANS OUT.db\n");
        return 2;
    }
    SqliteHelper store(QString::fromLocal8Bit(argv[2]));
    writePlans(store, generatePlans(std::atoi(argv[1])));
    return 0;
}
