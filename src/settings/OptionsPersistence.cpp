// Options load/save over the settings store.
#include "settings/OptionsPersistence.h"

#include <clocale>
#include <cstring>

char LocaleListSeparator() {
    // The numeric locale of the environment, without disturbing the program's own.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "");
    const std::lconv* conv = std::localeconv();
    const bool commaDecimal =
        conv && conv->decimal_point && std::strcmp(conv->decimal_point, ",") == 0;
    std::setlocale(LC_NUMERIC, saved.c_str());
    return commaDecimal ? ';' : ',';
}

namespace {
// A message's text with the store's detail (the file and the line) on a line of its own.
std::string WithDetail(const std::string& text, const std::string& detail) {
    return detail.empty() ? text : text + "\n" + detail;
}

// The separator from the regional key: the store's value when the key exists, else the locale's.
char RegionalSeparator(ISettingsStore& store, IPrompts& prompts,
                       const std::function<char()>& localeSeparator) {
    const KeyOpenResult opened = store.CreateKey(kRegionalKey);
    if (opened == KeyOpenResult::Failed) {
        prompts.MessageBox(WithDetail("Error during RegCreateKeyEx", store.Problem()));
        return ',';
    }
    const auto value = store.ReadValue(kRegionalKey, kRegionalValue);
    if (opened == KeyOpenResult::Created || !value)
        return localeSeparator ? localeSeparator() : ',';
    // The value is read into a 4-byte buffer: up to three characters and the terminator.
    std::size_t length = 0;
    while (length < value->data.size() && value->data[length] != 0)
        ++length;
    if (length > 3)
        return ',';
    if (length == 0) {
        const std::string where = store.Where(kRegionalKey, kRegionalValue);
        prompts.MessageBox(WithDetail("Registry value inconsistent",
                                      where.empty() ? "" : where + ": sList is empty"));
        return ',';
    }
    return static_cast<char>(value->data[0]);
}

template <std::size_t N> void Terminate(char (&field)[N]) {
    field[N - 1] = 0;
    const std::size_t used = strnlen(field, N);
    std::memset(field + used, 0, N - used);
}

std::string StoredLongPort(ISettingsStore& store) {
    const auto value = store.ReadValue(kOptionsKey, kLongPortValue);
    return value ? std::string(value->data.begin(), value->data.end()) : std::string();
}

// The long port belongs to the block only while the block holds its beginning: a block written
// later by a program that knows no long ports is not overruled.
bool BelongsToBlock(const std::string& longPort, const ProgramOptions& options) {
    return longPort.size() > kPortFieldLength && longPort.find('\0') == std::string::npos &&
           longPort.compare(0, kPortFieldLength, options.Port()) == 0;
}

bool Write(ISettingsStore& store, const char* name, const StoreValue& value, IPrompts& prompts) {
    std::string reason;
    if (store.WriteValue(kOptionsKey, name, value, &reason))
        return true;
    std::string text = "The program options could not be saved";
    if (!reason.empty())
        text += ": " + reason;
    prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::Error);
    return false;
}
} // namespace

bool LoadProgramOptions(ProgramOptions& options, ISettingsStore& store, IPrompts& prompts,
                        const std::function<char()>& localeSeparator) {
    ProgramOptions defaults;
    defaults.listSeparator = RegionalSeparator(store, prompts, localeSeparator);
    options = defaults;

    if (store.CreateKey(kOptionsKey) == KeyOpenResult::Failed)
        return true;
    const auto stored = store.ReadValue(kOptionsKey, kOptionsValue);
    // A block of any other size is not ours: the defaults stay.
    if (stored && stored->data.size() == kProgramOptionsSize) {
        OptionsBlock block;
        std::memcpy(&block, stored->data.data(), kProgramOptionsSize);
        Terminate(block.port);
        Terminate(block.connection);
        options.SetBlock(block);
        const std::string longPort = StoredLongPort(store);
        if (BelongsToBlock(longPort, options))
            options.SetPort(longPort);
    }
    return true;
}

void SaveProgramOptions(const ProgramOptions& options, ISettingsStore& store, IPrompts& prompts) {
    if (prompts.MessageBox("Save the program options?", MessageButtons::YesNo,
                           MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // The long port first: should the block then fail, the old block does not take it.
    const std::string& longPort = options.LongPort();
    if (!longPort.empty() || !StoredLongPort(store).empty()) {
        const StoreValue text{StoreValueType::Text, {longPort.begin(), longPort.end()}};
        if (!Write(store, kLongPortValue, text, prompts))
            return;
    }
    const OptionsBlock& block = options.Block();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&block);
    Write(store, kOptionsValue, {StoreValueType::Binary, {bytes, bytes + kProgramOptionsSize}},
          prompts);
}
