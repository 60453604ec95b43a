// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <stdexcept>

// The error codes the program's error blocks tell apart.
namespace ErrCode {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int FileExists = 58;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int CannotSizeWindow = 384;
constexpr int NoSuchMember = 438;
constexpr int ClipboardFormat = 460;
constexpr int InvalidPicture = 481;
constexpr int PrinterError = 482;
constexpr int Unknown = 51;
} // namespace ErrCode

// The one failure type of the platform layer: an operation that fails throws
// it with the program's error code, and a handler's error block catches it.
class KivoError : public std::runtime_error
{
public:
    explicit KivoError(int code, const QString &detail = {});
    int code() const { return m_code; }
    QString detail() const { return m_detail; }

private:
    int m_code;
    QString m_detail;
};

// What a failing operation was aimed at: a missing file is 53, a missing
// folder or path 76.
enum class Target { File, Folder };

// The single mapping from system failures to the program's codes.
int errorCodeFromErrno(int err, Target target);

// Throws the code that errno describes, naming the path in the detail.
[[noreturn]] void throwErrno(int err, Target target, const QString &path);
