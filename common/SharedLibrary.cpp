/*
 * Wraps QLibrary so that a failed load or lookup leaves its reason in one error text, which
 * callers can check once after a series of lookups.
 */
#include "SharedLibrary.h"

SharedLibrary::SharedLibrary(const QString &fileName)
{
    // The full name as it stands: QLibrary would otherwise try other names.
    m_library.setFileName(fileName);
}

bool SharedLibrary::load()
{
    if (m_library.isLoaded())
        return m_error.isEmpty();
    if (!m_library.load())
        m_error = m_library.errorString();
    return m_error.isEmpty();
}

QFunctionPointer SharedLibrary::resolveSymbol(const char *symbol)
{
    const QFunctionPointer function = m_library.resolve(symbol);
    // Only the first failure is recorded, so later ones don't hide it.
    if (!function && m_error.isEmpty())
        m_error = QStringLiteral("%1: %2 not found").arg(m_library.fileName(), QLatin1String(symbol));
    return function;
}
