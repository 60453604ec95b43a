// SPDX-License-Identifier: MIT
#include "core/KivoError.h"

#include <cerrno>
#include <string>

// Carries a program error code in an exception and turns errno values into such codes. throwErrno
// maps the errno through errorCodeFromErrno and throws the result with the path as detail. The
// what() text reads like "Kivo error 53: a.bmp", without the colon when the detail is empty.
KivoError::KivoError(int code, const QString &detail)
    : std::runtime_error("Kivo error " + std::to_string(code) +
                         (detail.isEmpty() ? std::string() : ": " + detail.toStdString()))
    , m_code(code)
    , m_detail(detail)
{
}

int errorCodeFromErrno(int err, Target target)
{
    // The target matters only for ENOENT; other values give one code either way.
    switch (err) {
    case ENOENT:
        return target == Target::File ? ErrCode::FileNotFound : ErrCode::PathNotFound;
    case EEXIST:
    case ENOTEMPTY:
        return ErrCode::FileExists;
    case EACCES:
    case EPERM:
    case EROFS:
        return ErrCode::PermissionDenied;
    case ENOMEDIUM:
    case EAGAIN:
    case EBUSY:
        return ErrCode::DiskNotReady;
    case ENODEV:
    case ENXIO:
    case EIO:
    case ESTALE:
        return ErrCode::DeviceUnavailable;
    case ENAMETOOLONG:
    case EINVAL:
    case ENOTDIR:
    case ELOOP:
        return ErrCode::PathFileAccess;
    case ENOSPC:
        return 61; // disk full
    default:
        return ErrCode::PathFileAccess;
    }
}

void throwErrno(int err, Target target, const QString &path)
{
    throw KivoError(errorCodeFromErrno(err, target), path);
}
