#pragma once
// The active console number (1 to 9) that every console CGI serves, kept in a
// 4-byte System V shared-memory segment keyed by /tmp/web_act_console.shm.
#include <sys/types.h>
#include <string>

class CActiveConsole {
public:
    CActiveConsole();
    ~CActiveConsole();

    // Creates the key file and the segment when missing (a new segment holds
    // 1) or attaches the existing one. Returns 0, or -1 on failure.
    int Open();
    // The active console number as stored in the segment; 1 for a value
    // outside 1 to 9.
    long Get() const;
    // Stores n when 1 <= n <= 9 and returns 0; otherwise stores nothing, -1.
    int Set(unsigned n);

private:
    CActiveConsole(const CActiveConsole&) = delete;
    CActiveConsole& operator=(const CActiveConsole&) = delete;

    int m_id;
    key_t m_key;
    int* m_value;
    bool m_creator;
    std::string m_keyFile;
    bool m_attached;
};
