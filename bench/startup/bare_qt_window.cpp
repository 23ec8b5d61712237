// The floor of bench/startup.sh: the smallest Qt Widgets main window (title + one label).
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("hello-qt"));
    w.setCentralWidget(new QLabel(QStringLiteral("Hello, Qt Widgets"), &w));
    w.resize(640, 400);
    w.show();
    return app.exec();
}
