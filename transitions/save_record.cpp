// The save record, written and read from the tables of its fields.
#include "transitions/save_record.h"

#include <bit>
#include <span>
#include <string_view>
#include <utility>

#include "core/game.h"
#include "core/globals.h"
#include "core/user_files.h"
#include "platform/files/files.h"
#include "platform/files/stream.h"
#include "platform/system/text.h"

namespace {

// How a field is stored: a text line, a whole number, a real, or a real as a whole number
// (cut toward zero when written).
enum class TStored { Line, Whole, Real, Rounded };

// A stored field: a pointer to a member of T and how it is stored. Only the pointer that matches
// stored is set; Real and Rounded both use real. The constructors are implicit, so a table entry
// can be a bare member pointer. A string member becomes Line, an int member Whole, and a float
// member Real unless a TStored is given. WriteFields, TRecordReader::Fields and ApplySaveRecord
// all switch on stored to pick the pointer.
template <typename T>
struct TRecordField {
  constexpr TRecordField(std::string T::*m) : stored(TStored::Line), line(m) {}
  constexpr TRecordField(int T::*m) : stored(TStored::Whole), whole(m) {}
  constexpr TRecordField(float T::*m, TStored how = TStored::Real, bool kept = true)
      : stored(how), real(m), loaded(kept) {}

  TStored stored;
  std::string T::*line = nullptr;
  int T::*whole = nullptr;
  float T::*real = nullptr;
  bool loaded = true;  // false: stored, but a load sets it to 0
};

// The player's fields, in record order.
const TRecordField<TPlayer> kPlayerFields[] = {
    &TPlayer::name,
    &TPlayer::tileID,
    {&TPlayer::X, TStored::Rounded},
    {&TPlayer::Y, TStored::Rounded},
    {&TPlayer::speedX, TStored::Real, false},
    {&TPlayer::speedY, TStored::Real, false},
    &TPlayer::walkSpeed,
    &TPlayer::facing,
    &TPlayer::frame,
    &TPlayer::currentFrame,
    {&TPlayer::tempCount, TStored::Rounded},
    &TPlayer::footprintID,
    &TPlayer::invincible,
    &TPlayer::unmovable,
    &TPlayer::life,
    &TPlayer::maxLife,
    &TPlayer::attitude,
    &TPlayer::movement,
    &TPlayer::damage,
    &TPlayer::moveToX,
    &TPlayer::moveToY,
    &TPlayer::moveGoal,
    &TPlayer::moveCurrent,
    &TPlayer::deathTrigger,
    &TPlayer::gold,
};

// An inventory item's fields, in record order.
const TRecordField<TItem> kItemFields[] = {
    &TItem::name,         &TItem::description, &TItem::itemID,     &TItem::itemType,
    &TItem::ammoCount,    &TItem::ammoMax,     &TItem::icon,       &TItem::useImage,
    &TItem::ammoImage,    &TItem::useTrigger,  &TItem::getTrigger, &TItem::damageRating,
    &TItem::missileRange, &TItem::missileSpeed, &TItem::missileRotationDiff,
    &TItem::sound,        &TItem::meleeImage,
};

template <typename T>
void WriteFields(const TStreamPtr& s, const T& from, std::span<const TRecordField<T>> fields) {
  for (const TRecordField<T>& f : fields) {
    switch (f.stored) {
      case TStored::Line: WriteLine(s, from.*f.line); break;
      case TStored::Whole: WriteInt(s, from.*f.whole); break;
      case TStored::Real: WriteFloat(s, from.*f.real); break;
      // Only the whole number is kept, so a Rounded field loads back as a float with no fraction.
      case TStored::Rounded: WriteInt(s, FloatToInt(from.*f.real)); break;
    }
  }
}

// Reads the record's fields from its bytes; any read past the end marks it truncated.
class TRecordReader {
public:
  explicit TRecordReader(std::string bytes) : bytes_(std::move(bytes)) {}

  bool ok = true;

  // The four bytes are read big-endian, the order BigEndianStream writes: 00 00 01 02 reads as
  // 258. With fewer than four bytes left it returns 0 and clears ok.
  int32_t Int() {
    if (pos_ + 4 > bytes_.size()) return Fail();
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes_[pos_++]);
    return static_cast<int32_t>(v);
  }
  // The four bytes are taken as the float's bits, so a truncated real reads as 0.0f.
  float Float() { return std::bit_cast<float>(Int()); }
  uint8_t Byte() {
    if (pos_ >= bytes_.size()) return static_cast<uint8_t>(Fail());
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  // Up to LF or NUL, every CR dropped; a line without its end is a truncated record.
  std::string Line() {
    // The string_view is given length 2 so that NUL is one of the ends searched for; a plain
    // "\n\0" argument would stop at the NUL and look for LF only.
    const size_t end = bytes_.find_first_of(std::string_view("\n\0", 2), pos_);
    std::string line = bytes_.substr(pos_, end == std::string::npos ? end : end - pos_);
    std::erase(line, '\r');
    // The rest of the bytes is still returned, but the record counts as truncated.
    if (end == std::string::npos) {
      Fail();
      return line;
    }
    // Steps past the LF or NUL, so the next read starts after it.
    pos_ = end + 1;
    return line;
  }

  template <typename T>
  void Fields(T& into, std::span<const TRecordField<T>> fields) {
    for (const TRecordField<T>& f : fields) {
      switch (f.stored) {
        case TStored::Line: into.*f.line = Line(); break;
        case TStored::Whole: into.*f.whole = Int(); break;
        case TStored::Real: into.*f.real = Float(); break;
        case TStored::Rounded: into.*f.real = static_cast<float>(Int()); break;
      }
    }
  }

private:
  // Moving pos_ to the end makes every later read fail too. A caller can therefore read a group of
  // fields and check ok once.
  int32_t Fail() {
    ok = false;
    pos_ = bytes_.size();
    return 0;
  }
  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace

bool WriteSaveRecord(const std::string& path) {
  // Big-endian, matching TRecordReader::Int.
  TStreamPtr s = BigEndianStream(WriteStream(path));
  if (!s) return false;
  const TPlayer& p = *player;
  WriteFields<TPlayer>(s, p, kPlayerFields);
  WriteInt(s, INVENTORY_SLOTS);
  // Each slot is written, an empty one as a default item, so the item count written is
  // INVENTORY_SLOTS.
  const TItem blank;
  for (const TItemPtr& item : p.item) WriteFields<TItem>(s, item ? *item : blank, kItemFields);
  WriteInt(s, p.primary ? p.primary->itemID : 0);
  WriteInt(s, p.secondary ? p.secondary->itemID : 0);
  WriteInt(s, static_cast<int32_t>(FLAG_COUNT));
  for (uint8_t flag : flags) WriteByte(s, flag);
  return CloseStream(s);
}

std::string ReadSaveRecord(const std::string& path, TSaveRecord& record) {
  TStreamPtr stream = ReadStream(path, SAVE_RECORD_BYTES);
  if (!stream) {
    const std::string why = ReadFailure(path, SAVE_RECORD_BYTES);
    return why.empty() ? "it cannot be opened" : why;
  }
  std::string bytes(static_cast<size_t>(StreamSize(stream)), '\0');
  // Cut to the bytes actually read, so a short read shows up as "ends early".
  bytes.resize(ReadBytes(stream, bytes.data(), bytes.size()));
  CloseStream(stream);

  TRecordReader r(std::move(bytes));
  // Nothing is checked while the player's fields are read. A truncation here still clears ok, and
  // the check after the item count reports it.
  r.Fields<TPlayer>(record.fields, kPlayerFields);
  const std::string early = "it ends early";
  const int32_t itemCount = r.Int();
  if (!r.ok) return early;
  // The count is checked before resize, so a bad count allocates nothing. It also keeps the items
  // no more than the slots ApplySaveRecord fills.
  if (itemCount < 0 || itemCount > INVENTORY_SLOTS)
    return "it holds " + std::to_string(itemCount) + " items";
  record.items.resize(static_cast<size_t>(itemCount));
  for (TItem& item : record.items) r.Fields<TItem>(item, kItemFields);
  record.primary = r.Int();
  record.secondary = r.Int();
  // A single ok check covers both hands and the flag count.
  const int32_t flagCount = r.Int();
  if (!r.ok) return early;
  // Flags beyond the record's count are left as the game has them when the record is applied.
  if (flagCount < 0 || flagCount > static_cast<int32_t>(FLAG_COUNT))
    return "it holds " + std::to_string(flagCount) + " flags";
  for (int32_t i = 0; i < flagCount; ++i) record.flags.push_back(r.Byte());
  // When the result is not "", record may be partly filled and must not be applied.
  return r.ok ? "" : early;
}

void ApplySaveRecord(const TSaveRecord& record) {
  TPlayer& p = *player;
  const TPlayer& f = record.fields;
  for (const TRecordField<TPlayer>& field : kPlayerFields) {
    switch (field.stored) {
      case TStored::Line: p.*field.line = f.*field.line; break;
      case TStored::Whole: p.*field.whole = f.*field.whole; break;
      case TStored::Real:
      // Both stored kinds live in the real member; a field with loaded false is set to 0.
      case TStored::Rounded: p.*field.real = field.loaded ? f.*field.real : 0.0f; break;
    }
  }
  // The slot objects stay (the hands may share them); their fields are overwritten.
  for (size_t i = 0; i < record.items.size(); ++i) {
    // Only the first record.items.size() slots are overwritten; the later ones keep their items.
    if (!p.item[i]) p.item[i] = std::make_shared<TItem>();
    *p.item[i] = record.items[i];
  }
  // The hands are set by item number only after the items are in place.
  p.SetPrimary(record.primary);
  p.SetSecondary(record.secondary);
  for (size_t i = 0; i < record.flags.size(); ++i) flags[i] = record.flags[i];
  // The held directions added their speeds to the speeds just dropped.
  ReleaseHeldKeys();
}
