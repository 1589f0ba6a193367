#pragma once
// A change of a settings file, from the lock to the answer. Every page that
// changes a file makes one ConfigChange before it prints anything: it takes
// the settings lock (SettingsLock.h) and loads the file. The page changes the
// model only while Ready(), puts its response lines into Print, and ends with
// Finish, which saves, lets the next change in and answers: the page frame
// and the held lines when the file was stored, else an error status and a
// short reason, so that a change that stored nothing never reads as a success.
#include <functional>
#include <string>

#include "CCgiRequest.h"
#include "CPelmar.h"
#include "CTolvan.h"
#include "SettingsLock.h"
#include "StorableText.h"

namespace Kordal {

class ConfigChange {
public:
    // Takes the settings lock, then loads model from its file.
    explicit ConfigChange(Pelmar::CPelmar& model);
    ConfigChange(const ConfigChange&) = delete;
    ConfigChange& operator=(const ConfigChange&) = delete;

    // True while the page may change the model: the lock is held, the file
    // was read (or is not there yet) and the request has not been refused.
    bool Ready() const { return status == Status::Ready; }

    // Refuses the request: nothing is saved, and the answer gives the reason.
    void Refuse(const std::string& reason);

    // The check of every text a page takes from the request and stores: true
    // when the request parameter param arrived whole and its value reads
    // back from the file exactly as it came (StorableText.h); otherwise
    // refuses the change, with a reason that names field (param when empty)
    // and the kind of fault, never the text. Pass a field where param is not
    // a fixed name of the program. AcceptKey checks a text stored as a key.
    bool AcceptValue(const CCgiRequest& request, const std::string& param, const std::string& field = "");
    bool AcceptKey(const CCgiRequest& request, const std::string& param, const std::string& field = "");
    // The check of a key line, once its key and value passed those checks:
    // true when the line stored for key and value reads back as them
    // (StoredLineFault); otherwise refuses the change, with a reason that
    // names field (the key's).
    bool AcceptLine(const std::string& key, const std::string& value, const std::string& field);

    // A response line, printed after the frame once the file is stored.
    void Print(const std::string& text) { held += text; }

    // Saves the model when Ready(), releases the lock and answers: the frame
    // (printFrame) and the held lines when the save succeeded, else the
    // error. True when the file was stored.
    bool Finish(const std::function<void()>& printFrame);
    bool Finish(CTolvan& page);

private:
    enum class Status { Ready, Busy, NoDirectory, Unreadable, Refused };

    bool AcceptText(const CCgiRequest& request, const std::string& param, const std::string& field, TextUse use);
    // The reason of a refused text.
    std::string Unstorable(const std::string& field, const char* fault) const;

    SettingsLock lock;
    Pelmar::CPelmar& model;
    std::string file;  // the file's name, for the reasons
    Status status;
    std::string reason;  // of a refusal
    std::string held;
};

// Loads the file at path into model for a page that changes and saves it.
// True when the file was read, or when nothing stands at the path (the page
// then starts from an empty model and creates the file). False when something
// stands there but cannot be read (wrong kind of file, a link that leads
// nowhere, a read error): such a page must change and save nothing, or its
// save would replace the configuration by an almost empty one.
bool LoadForChange(Pelmar::CPelmar& model, const std::string& path);

// Sets quan_channels in "[General Options]" (created when missing) to the
// number of channel sections of the model, the count every page that adds or
// drops channels writes.
void SetChanelCount(Pelmar::CPelmar& model);

}  // namespace Kordal
