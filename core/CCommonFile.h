#pragma once

// File and folder helpers. Paths use the platform separator ("/").

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CCommonFile {
public:
    // Permissions a file gets when these helpers create it; a file that
    // exists keeps its own. Either way the process's umask is respected.
    enum class NewFileMode {
        shared,    // readable by everyone, writable by the owner (0666 less the umask)
        ownerOnly, // read and write for the owner alone (0600): settings, plans
    };

    // Appends text to the file at path exactly as given (no line break added),
    // creating the file when it does not exist. An append that fails leaves
    // the file as it was (a file it created is removed again), so trying
    // again never doubles part of the text.
    // With replace set the file gets the text as its whole content: it is
    // written to a temporary file in the same folder, flushed to disk,
    // renamed over the old one and the folder flushed, so a failure or a
    // power cut leaves the old file or the new one, never a mix. A symbolic
    // link is followed: the file it names is replaced and the link stays.
    // A replace also removes the temporaries that earlier replaces in the
    // folder left behind when they were cut short (the program killed):
    // only ones named as this code names them, standing for a file of the
    // folder, older than ten minutes and not held by a writer.
    // Returns "" on success, else an error text that starts with
    // "CCommonFile::m_AddToTextFile('" + path + "', ...) - ". When asked,
    // writeFailed tells a failure of writing the bytes to the opened file (a
    // full disk, a file-size limit) from one of opening or replacing it.
    static std::string m_AddToTextFile(const std::string& path, std::string_view text, bool replace,
                                       NewFileMode mode = NewFileMode::shared, bool* writeFailed = nullptr);

    // m_AddToTextFile, tried once more after 500 ms when the first attempt
    // fails (by its returned error or by an exception); returns the result of
    // the last attempt.
    static std::string m_AddToTextFileRetry(const std::string& path, std::string_view text, bool replace = false,
                                            NewFileMode mode = NewFileMode::shared);

    // A file written whole under a name no other file of the folder has
    // (m_WriteNewFile).
    struct NewFile {
        std::string error; // "" on success
        std::string name;  // the name taken, without the folder
        unsigned number = 0;
    };

    // Writes text as the whole content of a new file in the folder, named
    // stem + "-" + n + extension for the first n from first on whose name is
    // free (with numberFirst unset the name for n == 0 is stem + extension).
    // The text is written and flushed to a temporary of the folder first,
    // which is then linked under the name, so the name is taken only when it
    // is free at that moment (as O_EXCL takes it) and a reader never sees a
    // part of the text; no existing file is ever written to or replaced.
    // When hard links are not possible there the name is taken with O_EXCL
    // and written directly. A failed attempt leaves nothing behind and is
    // made once more after 500 ms. An error text starts with
    // "CCommonFile::m_WriteNewFile('" + folder + "', ...) - ".
    static NewFile m_WriteNewFile(const std::string& folder, std::string_view stem, std::string_view extension,
                                  unsigned first, bool numberFirst, std::string_view text,
                                  NewFileMode mode = NewFileMode::ownerOnly);

    // folder + separator + name; no separator added when the folder already
    // ends with one; the name alone when the folder is empty.
    static std::string m_CombinePath(std::string_view folder, std::string_view name);

    // Creates the folder (and missing parents) unless it exists; a trailing
    // separator is ignored. Folders it creates get the mode's permissions
    // (shared: 0777, ownerOnly: 0700, less the umask); an existing folder
    // keeps its own. Returns whether it exists afterwards.
    static bool m_CreateFolder(const std::string& path, NewFileMode mode = NewFileMode::shared);

    // Deletes every file of the folder; sub-folders and their contents stay;
    // a missing folder is no error.
    static void m_DeleteFilesInFolder(const std::string& folder);

    // Deletes every file of the folder whose name matches the wildcard
    // pattern; folders stay. The pattern must be one of the program's own,
    // never made from outside text.
    static void m_DeleteMatchingFiles(const std::string& folder, std::string_view wildcard);

    // True when the path exists as a file, a folder or a link.
    static bool m_FileExists(const std::string& path);

    // Names (without folder) of the entries matching the wildcard, folders
    // included, in the order the folder lists them; empty for a missing
    // folder. Wildcards: "*" any run, "?" one character, compared without
    // regard to ASCII case; "*.*" matches every name.
    static std::vector<std::string> m_FindFiles(const std::string& folder, std::string_view wildcard);

    // As m_FindFiles ("." and ".." are never listed).
    static std::vector<std::string> m_ListFolder(const std::string& folder, std::string_view wildcard);

    // Names of the plain files (no folders) matching "*." + extension whose
    // names begin with prefix (every such file for an empty prefix).
    static std::vector<std::string> m_ListFilesOfType(const std::string& folder, std::string_view extension,
                                                      std::string_view prefix);

    // The text after the last "."; "" when there is none.
    static std::string m_GetExtension(std::string_view name);
    // The text before the last "."; the whole text when there is none.
    static std::string m_RemoveExtension(std::string_view name);
    // The part after the last separator (the whole path when there is none).
    static std::string m_GetFileName(std::string_view path);
    // The part up to and including the last separator (the whole path when
    // there is none).
    static std::string m_GetFolder(std::string_view path);

    // Characters that file names cannot hold (* \ / ? > < : | ") and control
    // characters, line breaks included, become blanks; double blanks are
    // collapsed and the result trimmed.
    static std::string m_MakeValidFileName(std::string_view text);

    // The one way to turn outside text (addresses, titles, ids from files,
    // servers or partner apps) into a file name: m_MakeValidFileName, then no
    // leading dots, no trailing dots or blanks, at most 150 bytes (never
    // cutting a UTF-8 character), and "_" when nothing is left. The result is
    // never empty, ".", ".." or a path, so m_CombinePath(folder, result)
    // stays inside folder.
    static std::string m_MakeSafeFileName(std::string_view text);

    // Read limits of files that come from outside the program: settings,
    // configuration, partner-app call files (which may carry a packed plan)
    // and other texts, and pictures. Far above any such file, they keep a
    // huge or endless file from being read.
    static constexpr std::size_t s_textFileBytes = std::size_t(64) * 1024 * 1024;
    static constexpr std::size_t s_imageFileBytes = std::size_t(64) * 1024 * 1024;

    // A whole file read with a limit (m_ReadFile).
    struct FileRead {
        enum class Status {
            read,       // bytes holds the whole file
            cannotOpen, // missing, no permission, ... (error holds errno)
            notAFile,   // a folder, a pipe, a device or a socket
            tooLarge,   // more than the limit
            readFailed, // a read failed (error holds errno)
        };
        Status status = Status::cannotOpen;
        std::string bytes;
        int error = 0;

        bool m_Read() const { return status == Status::read; }
    };

    // The whole of a regular file (a link is followed), of at most limit
    // bytes. Nothing else is opened for reading: a folder, a pipe (opened
    // without waiting for a writer) or a device gives notAFile at once. The
    // size is checked before reading, and no more than limit + 1 bytes are
    // read however the file grows meanwhile. bytes is empty unless read.
    static FileRead m_ReadFile(const std::string& path, std::size_t limit);

    // The whole file as text, read with m_ReadFile and the limit; when it
    // holds no "\r\n", every "\n" becomes "\r\n". "" when it cannot be read.
    static std::string m_ReadTextFile(const std::string& path, std::size_t limit = s_textFileBytes);

    // Appends one line (a "\n" is added) so that a reader never sees half of
    // it, even when the writer is killed: the old lines and the new one are
    // written to a file of their own in the same folder (the replace mode of
    // m_AddToTextFile, owner only), which is renamed over the file only while
    // the file is still the one that was read (same inode, size and time);
    // otherwise it starts over, at most three times. Of a file over 1 MiB
    // only the whole lines of its last 1 MiB are kept (noted in trimmed when
    // asked). A failure leaves the old file as it was. Returns "" on success,
    // else an error text that starts with
    // "CCommonFile::m_AppendLineDurably('" + path + "') - ".
    static std::string m_AppendLineDurably(const std::string& path, std::string_view line, bool* trimmed = nullptr);
    static constexpr std::size_t s_appendKeepBytes = std::size_t(1024) * 1024;

    // The full path of the program up to and including the separator that
    // starts "/_output_/" when it runs from such a folder (a development run);
    // "" otherwise.
    static std::string m_GetDevelopmentRoot();
    // The same rule applied to a given program path.
    static std::string m_GetDevelopmentRootOf(std::string_view programPath);

    // The local data folder: $TARVEX_DATA_DIR, else $XDG_DATA_HOME/Tarvex,
    // else ~/.local/share/Tarvex. Not created here.
    static std::string m_GetLocalDataFolder();

    // The configuration folder (what the registry key "Tarvex v6" was):
    // $TARVEX_CONFIG_DIR, else $XDG_CONFIG_HOME/Tarvex, else ~/.config/Tarvex.
    static std::string m_GetConfigFolder();

    // Whether name matches the wildcard pattern (see m_FindFiles).
    static bool m_MatchesWildcard(std::string_view name, std::string_view wildcard);
};
