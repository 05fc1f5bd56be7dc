/*
 * Generates two P-256 key pairs, builds a self-signed CA certificate and a server certificate
 * signed with the CA's key, and writes both certificates and the server's key as PEM files. The CA
 * has to be finished first, because the server certificate takes its issuer name and authority key
 * identifier from it. The CA's private key is not written, so nothing more can be issued from it
 * once Create returns. A failure at any step gives nullopt, and files written before a failed
 * write stay on disk.
 */
#include "engine/net/TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace testing_support {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;
using CertPtr = std::unique_ptr<X509, CertFree>;

// X509_add_ext stores its own copy, so the extension is freed here whether or not the add worked.
// Position -1 appends, which keeps the caller's order.
bool AddExtension(X509* cert, X509V3_CTX* context, int nid, const char* value) {
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, context, nid, value);
  if (!extension) return false;
  const bool ok = X509_add_ext(cert, extension, -1) == 1;
  X509_EXTENSION_free(extension);
  return ok;
}

// A certificate for `key` named `commonName`, signed by `issuerKey` (itself when `issuer` is
// null), with the given extensions in order.
CertPtr MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                        long serial, const std::vector<std::pair<int, const char*>>& extensions) {
  CertPtr cert(X509_new());
  if (!cert) return nullptr;
  X509* x = cert.get();
  // The version field counts from zero, so 2 means X.509 v3, the version that permits extensions.
  // Validity starts an hour in the past to tolerate clock differences and ends 24 hours from now.
  bool ok =
      X509_set_version(x, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x), serial) == 1 &&
      X509_gmtime_adj(X509_getm_notBefore(x), -3600) != nullptr &&
      X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600) != nullptr && X509_set_pubkey(x, key) == 1;
  X509_NAME* name = X509_get_subject_name(x);
  ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                        reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                                        0) == 1;
  // For a self-signed certificate this copies the subject name, so the CN has to be in place
  // already.
  ok = ok && X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1;
  if (!ok) return nullptr;
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The context is where "hash" finds the subject's public key and "keyid:always" finds the
  // issuer's key identifier. The public key must therefore be set before the extensions are built.
  X509V3_set_ctx(&context, issuer ? issuer : x, x, nullptr, nullptr, 0);
  for (const auto& [nid, value] : extensions)
    if (!AddExtension(x, &context, nid, value)) return nullptr;
  // Signing comes last because the signature covers everything set above. X509_sign returns the
  // signature's length, so zero or less means failure.
  if (X509_sign(x, issuerKey, EVP_sha256()) <= 0) return nullptr;
  return cert;
}

bool WriteCertificate(const std::filesystem::path& path, X509* cert) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = PEM_write_X509(file, cert) == 1;
  // fclose stands first so that the file is closed even after a failed write, and so that an error
  // while flushing counts as a failure too.
  return std::fclose(file) == 0 && ok;
}

bool WriteKey(const std::filesystem::path& path, EVP_PKEY* key) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  // With no cipher given the key is written unencrypted, so it loads without a passphrase.
  const bool ok = PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  return std::fclose(file) == 0 && ok;
}

}  // namespace

std::optional<TestCertificates> TestCertificates::Create(const std::filesystem::path& directory,
                                                         const std::string& dnsName) {
  KeyPtr caKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  KeyPtr serverKey(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
  if (!caKey || !serverKey) return std::nullopt;

  CertPtr ca = MakeCertificate(caKey.get(), "Grimsew Test CA", nullptr, caKey.get(), 1,
                               {{NID_basic_constraints, "critical,CA:TRUE"},
                                {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                {NID_subject_key_identifier, "hash"}});
  if (!ca) return std::nullopt;
  // The extension list keeps only a pointer to this text, so the string must outlive the call
  // below. For "localhost" it reads "DNS:localhost".
  const std::string altName = "DNS:" + dnsName;
  CertPtr server = MakeCertificate(serverKey.get(), dnsName.c_str(), ca.get(), caKey.get(), 2,
                                   {{NID_basic_constraints, "critical,CA:FALSE"},
                                    {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                                    {NID_ext_key_usage, "serverAuth"},
                                    {NID_subject_key_identifier, "hash"},
                                    {NID_authority_key_identifier, "keyid:always"},
                                    {NID_subject_alt_name, altName.c_str()}});
  if (!server) return std::nullopt;

  // The directory must exist already, since fopen does not create it. Files with these names are
  // overwritten.
  TestCertificates files{directory / "ca.pem", directory / "server.pem",
                         directory / "server-key.pem"};
  if (!WriteCertificate(files.CaFile, ca.get()) ||
      !WriteCertificate(files.ServerCertFile, server.get()) ||
      !WriteKey(files.ServerKeyFile, serverKey.get()))
    return std::nullopt;
  return files;
}

}  // namespace testing_support
