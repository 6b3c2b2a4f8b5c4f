#pragma once

// Switches the C locale to German for the life of the object, as a desktop
// session started under a German locale does, and restores the previous
// locale when it ends. m_active is false when the machine has no German
// locale (the test then skips).

#include <clocale>
#include <string>

namespace tarvex_test {

class GermanLocale {
public:
    GermanLocale()
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            m_previous = current;
        m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    bool m_active = false;

private:
    std::string m_previous = "C";
};

} // namespace tarvex_test
