/*
 * Supplies the runtime-class records of the exception types and the functions that throw them. An
 * operating-system error goes through ThrowOsError, which maps the errno value to a portable cause
 * and passes both on, so a handler can still see the exact code. The throw helpers allocate a new
 * object for each throw, and the handler that catches it has to release it.
 */
#include "platform/mfc/objects/CException.h"

#include <cerrno>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CException)

void CException::Delete() {
    if (m_bAutoDelete) {
        delete this;
    }
}

// Several errno values share one cause, so the mapping can't be reversed: EROFS and EISDIR both
// give accessDenied. Values not listed become generic.
int CFileException::OsErrorToException(LONG lOsError) {
    switch (lOsError) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST: return accessDenied;
    case EBADF: return invalidFile;
    case EBUSY: return sharingViolation;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return diskFull;
    default: return generic;
    }
}

void CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName) {
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName) {
    throw new CArchiveException(cause, lpszArchiveName);
}

void AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName) {
    throw new CFileException(cause, lOsError, lpszFileName);
}

void AfxThrowMemoryException() {
    throw new CMemoryException;
}

void AfxThrowResourceException() {
    throw new CResourceException;
}

void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}
