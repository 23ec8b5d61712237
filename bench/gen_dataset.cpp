// gen_dataset PLANS OUT.db [SEED] — writes a seeded synthetic data set into a new database file.

#include "dataset_generator.h"

#include "data/database/sqlite_helper.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: gen_dataset PLANS OUT.db [SEED]\n");
        return 2;
    }
    SqliteHelper store(QString::fromLocal8Bit(argv[2]));
    const QList<PaymentItem> plans =
        argc == 4 ? generatePlans(std::atoi(argv[1]), quint32(std::atol(argv[3])))
                  : generatePlans(std::atoi(argv[1]));
    writePlans(store, plans);
    return 0;
}
