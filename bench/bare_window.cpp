// A bare Qt main window: the baseline for the client's resident size.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Bare Qt window"));
  window.resize(480, 360);
  window.show();
  return QApplication::exec();
}
