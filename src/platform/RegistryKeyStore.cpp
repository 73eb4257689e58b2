/*
 * Maps each KeyStore call onto the registry below HKEY_CURRENT_USER, turning a path into a subkey
 * string joined with backslashes. Lookups and deletes open the key only for the call through
 * OpenKey, which closes it on scope exit. A key that cannot be opened reads as absent and empty,
 * and deletes of its values do nothing.
 */
#include "RegistryKeyStore.h"

#ifdef Q_OS_WIN

#include <qt_windows.h>

#include <string>

namespace {

std::wstring subKey(const KeyStore::Path &path)
{
    return path.join(QLatin1Char('\\')).toStdWString();
}

// An open registry key, closed when it goes out of scope.
class OpenKey
{
public:
    OpenKey(const KeyStore::Path &path, REGSAM access)
    {
        // A failed open leaves the handle null, which every caller checks.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey(path).c_str(), 0, access, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~OpenKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    OpenKey(const OpenKey &) = delete;
    OpenKey &operator=(const OpenKey &) = delete;

    HKEY handle() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

bool RegistryKeyStore::createKey(const Path &path)
{
    HKEY key = nullptr;
    // RegCreateKeyExW makes each missing key along the path; the handle only shows that this
    // worked, so it is closed at once.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, subKey(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                        nullptr, &key, nullptr)
        != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool RegistryKeyStore::hasKey(const Path &path) const
{
    return OpenKey(path, KEY_READ).handle() != nullptr;
}

QStringList RegistryKeyStore::valueNames(const Path &path) const
{
    const OpenKey key(path, KEY_QUERY_VALUE);
    DWORD longestName = 0;
    if (!key.handle()
        || RegQueryInfoKeyW(key.handle(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            &longestName, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
        return {};
    QStringList names;
    // The longest name's length leaves out the terminator, hence one more: a longest name of 6
    // gives a buffer of 7.
    std::wstring name(longestName + 1, L'\0');
    for (DWORD index = 0;; ++index) {
        // The length is reset each round, because RegEnumValueW writes back the length of the name
        // it returned.
        DWORD length = static_cast<DWORD>(name.size());
        // Enumeration stops at the first failure, which after the last value is
        // ERROR_NO_MORE_ITEMS.
        if (RegEnumValueW(key.handle(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        names.append(QString::fromWCharArray(name.data(), static_cast<qsizetype>(length)));
    }
    return names;
}

void RegistryKeyStore::deleteValue(const Path &path, const QString &name)
{
    const OpenKey key(path, KEY_SET_VALUE);
    if (key.handle())
        RegDeleteValueW(key.handle(), name.toStdWString().c_str());
}

void RegistryKeyStore::deleteKey(const Path &path)
{
    // The root is no key of its own: deleting it would empty the user's whole hive.
    if (!path.isEmpty())
        RegDeleteTreeW(HKEY_CURRENT_USER, subKey(path).c_str());
}

#endif
