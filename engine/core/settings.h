// The settings store: ints, floats and strings by key, kept in one JSON file.
//
// Each key holds one kind; setting a key with another kind replaces it. A getter of another kind
// than the key holds returns its fallback (a float key read as int gives the fallback).
//
// Changes reach the file only through flush(), which the frame loop calls at the end of every
// frame and on quit; the destructor does not write. A write goes to "<path>.tmp" beside the file,
// is synced, and is renamed over the file, so a crash leaves the old or the new file, whole.
//
// The file is an object of keys in byte order, each holding an object with one member named after
// its kind, so that the same content always gives the same bytes:
//   {
//     "curentlicin": {"float": 100.0},
//     "lanjut": {"int": 1}
//   }
// Floats are written in their shortest exact form and read back bit-identical; infinities and
// NaNs are the strings "inf", "-inf", "nan" (the default quiet NaN) or "nan(0x7fc00001)" (its
// bits).
//
// A damaged file is renamed to "<path>.damaged" (replacing an older one) with a warning, and the
// store starts empty; should that rename fail, the file is left in place, never overwritten, and
// the rename is tried again before the next write. A file of more than maxFileBytes counts as
// damaged. A file that is there but cannot be read (no permission, not a regular file) gives one
// warning, the store starts empty and keeps its changes in memory for the run: that file is
// never written.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Settings {
 public:
  explicit Settings(std::string path);  // loads the file if it exists
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;
  Settings(Settings&&) = default;
  Settings& operator=(Settings&&) = default;

  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;

  // Keys and strings must be valid UTF-8 (the file is JSON); anything else is refused with an
  // error in the log and the store stays as it was. Setting the value a key already holds (same
  // kind, same bits for floats) is not a change.
  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // The most bytes a settings file may hold.
  static constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

  // Whether something changed since the file was last read or written.
  bool dirty() const { return dirty_; }
  // Whether the store keeps its changes in memory only (it has no file, or its file could not be
  // read).
  bool inMemory() const { return inMemory_; }
  // Writes the store when it changed; true when nothing needed writing or the write succeeded.
  // A failure logs an error naming the file and the cause (once for a run of identical failures),
  // leaves the old file as it was and keeps the store dirty, so the next flush tries again.
  bool flush();

  const std::string& path() const { return path_; }

  // The store a settings file holding `text` gives, with no file of its own (flush writes
  // nothing); nullopt with the reason when the text is damaged. text() is what flush would write:
  // a store read from it gives the same text again.
  static std::optional<Settings> fromText(const std::string& text, std::string& reason);
  std::string text() const { return serialize(); }

  // $XDG_DATA_HOME/lamplight/settings.json when that variable holds an absolute path, else
  // $HOME/.local/share/lamplight/settings.json (the home folder of the user's account when HOME
  // is unset).
  static std::string defaultPath();

 private:
  using Value = std::variant<int, float, std::string>;

  Settings() = default;  // no file: fromText
  static std::optional<std::string> parseText(const std::string& text,
                                              std::map<std::string, Value>& out);
  void load();
  template <class T>
  void assign(const std::string& key, const T& v);
  std::string serialize() const;
  bool fail(const std::string& message);
  void readOnlyInMemory(const std::string& problem);

  std::string path_;
  std::map<std::string, Value> values_;
  // The bytes the file holds as far as this store knows; nullopt when unknown (unreadable file).
  std::optional<std::string> written_;
  bool dirty_ = false;
  bool setAsidePending_ = false;  // a damaged file is still at path_ and must move before a write
  bool inMemory_ = false;         // the file could not be read: it is never written
  std::string lastError_;         // the last failure logged, to log a run of repeats once
};

}  // namespace engine
