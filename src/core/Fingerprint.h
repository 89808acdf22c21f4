#pragma once

#include <QByteArrayView>
#include <QString>

// A certificate's SHA-256 fingerprint as users compare it, "AB:CD:...",
// from the certificate's DER bytes: the same text on both ends.
QString Sha256Fingerprint(QByteArrayView der);
