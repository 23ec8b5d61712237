/*
 * Accepts an update installer only after two checks in order: the system's trust check on its
 * embedded Authenticode signature, then a match between the signing certificate's display name and
 * the configured publisher. Each check opens the file again by its native path, and any failure is
 * returned as a user-facing message instead of an exception.
 */
#include "platform/windows/authenticode_verifier.h"

#include <QDir>

// clang-format off
#include <windows.h>
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
// clang-format on

#include <iterator>
#include <vector>

namespace {

bool trustVerified(const std::wstring& path) {
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof(file);
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    // Revocation is checked for every certificate in the chain, not only the signer's.
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(nullptr, &action, &data);
    // The verify call leaves state behind; a second call with the close action releases it
    // whatever the verdict was.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &action, &data);
    return status == ERROR_SUCCESS;
}

// The simple display name of the certificate that signed the file; empty when unreadable.
QString signerName(const std::wstring& path) {
    HCERTSTORE store = nullptr;
    HCRYPTMSG message = nullptr;
    // Only a signature embedded in the file, in binary form, is accepted; on failure neither the
    // store nor the message was opened, so nothing needs closing.
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                          CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                          0, nullptr, nullptr, nullptr, &store, &message, nullptr))
        return {};
    QString name;
    DWORD size = 0;
    // Called once with no buffer to learn the size of the signer information, then again to fill a
    // buffer of that size.
    if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size)) {
        std::vector<BYTE> buffer(size);
        if (CryptMsgGetParam(message, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
            const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
            CERT_INFO wanted{};
            // The signer is named by issuer and serial number, which is how the certificate is
            // found in the file's own store.
            wanted.Issuer = signer->Issuer;
            wanted.SerialNumber = signer->SerialNumber;
            PCCERT_CONTEXT certificate =
                CertFindCertificateInStore(store, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                           CERT_FIND_SUBJECT_CERT, &wanted, nullptr);
            if (certificate) {
                // A display name longer than the buffer is cut short and will then fail the
                // comparison.
                wchar_t text[512] = {};
                CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, text,
                                   DWORD(std::size(text)));
                name = QString::fromWCharArray(text);
                CertFreeCertificateContext(certificate);
            }
        }
    }
    CryptMsgClose(message);
    CertCloseStore(store, 0);
    return name;
}

} // namespace

std::optional<QString> AuthenticodeVerifier::verify(const QString& packagePath,
                                                    const QByteArray&) const {
    const std::wstring path = QDir::toNativeSeparators(packagePath).toStdWString();
    if (!trustVerified(path))
        return QStringLiteral("Kurulum dosyasının imzası geçerli değil.");
    // An empty publisher rejects every package, and the comparison is exact and case-sensitive
    // after trimming only the configured name.
    if (m_publisher.isEmpty() || signerName(path) != m_publisher)
        return QStringLiteral("Kurulum dosyası yayıncı tarafından imzalanmamış.");
    return std::nullopt;
}
