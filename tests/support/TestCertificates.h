#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

// Certificates made for one test with the openssl command line: a test
// authority and a certificate it signed for localhost, and two self-signed
// ones that no authority vouches for.
struct TestCertificates {
  struct Identity {
    QSslCertificate certificate;
    QSslKey key;
  };
  QSslCertificate authority;
  Identity signedByAuthority;
  Identity selfSigned;
  Identity otherSelfSigned;
};

// Made in `folder`; none when the openssl command fails.
std::optional<TestCertificates> MakeTestCertificates(const QString& folder);
