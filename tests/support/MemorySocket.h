#pragma once

#include "core/Ansi.h"
#include "platform/Socket.h"

#include <QByteArray>

#include <algorithm>

// A socket without a network: a test or benchmark hands it the bytes that
// "arrive" and reads back what the program sent.
class MemorySocket final : public Socket {
 public:
  int State() const override { return state; }
  void Connect(const QString& host, int port) override {
    RemoteHost = host;
    RemotePort = port;
    state = connectAtOnce ? kConnected : kConnecting;
  }
  void Close() override { state = kClosed; }
  void SendData(const QString& text) override { sent += Ansi::Encode(text); }
  QByteArray GetData(qint64 maxBytes) override {
    const qsizetype take = std::min<qsizetype>(static_cast<qsizetype>(maxBytes), incoming.size() - readPos);
    QByteArray out = incoming.mid(readPos, take);
    readPos += take;
    if (readPos == incoming.size()) {
      incoming.clear();
      readPos = 0;
    }
    return out;
  }

  // As a real socket announces a change of its state.
  void changeState(int newState) {
    state = newState;
    emit StateChanged();
  }

  // Queues bytes and raises the data arrival for them.
  void arrive(QByteArrayView bytes) {
    incoming.append(bytes);
    emit DataArrival(incoming.size() - readPos);
  }

  int state = kClosed;
  bool connectAtOnce = true;  // false: a connect stays under way until the test says otherwise
  QByteArray sent;

 private:
  QByteArray incoming;
  qsizetype readPos = 0;
};
