#pragma once

#include <QString>

#include <type_traits>

// A C library loaded by its file name when a feature first needs it, rather than linked
// and so loaded and bound before the login window can show. Kept loaded for the rest of
// the run. The writers' libraries (libgsf, libxlsxwriter) are loaded this way.
class LoadedLibrary
{
public:
    // Throws XlsError naming the library (the loader's reason in the details) when it
    // cannot be loaded.
    LoadedLibrary(const char *fileName, const char *shownName);

    // Sets the function pointer to the library's function of that name. Throws XlsError
    // when the library lacks it.
    template <typename Function>
    void bind(Function &function, const char *name) const
    {
        static_assert(std::is_pointer_v<Function>);
        function = reinterpret_cast<Function>(find(name));
    }

private:
    void *find(const char *name) const;
    [[noreturn]] void missing(const QString &details) const;

    const char *m_fileName;
    const char *m_shownName;
    void *m_handle = nullptr;
};
