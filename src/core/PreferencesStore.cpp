// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PreferencesStore.h"

#include "Version.h"
#include "base/SettingText.h"
#include "core/AppContext.h"
#include "core/ComputersSetting.h"
#include "core/DrivesSetting.h"
#include "core/ErrorReport.h"
#include "core/FormNames.h"
#include "core/SystemHelpers.h"
#include "core/TapstrikeCheck.h"
#include "platform/SessionAutostart.h"
#include "platform/SettingsStore.h"

#include <utility>

#include <variant>

namespace {
const QString Preferences = QStringLiteral("Preferences");
const QString RegInfo = QStringLiteral("RegInfo");
const QString TipsSystem = QStringLiteral("TipsSystem");
const QString LoadProcedure = QStringLiteral("LoadPreferences");
const QLatin1Char EntryEnd('|');
constexpr int TapstrikeStep = 140;

// One stored option: its key, the report line of its load, and where it lives in the record.
using FieldRef = std::variant<bool*, qint16*, qint32*, QString*>;
enum class OnReset { Keep, Absent, Off };
// Start-with-session lives in the session's autostart entry, which the desktop's own switch
// also changes: a copy in the settings file would be a second record that goes stale.
enum class Kept { InSettingsFile, InSessionEntry };
struct PreferenceRow {
    const char* key;
    int step;
    FieldRef (*field)(AppPreferences&);
    OnReset onReset;
    Kept kept = Kept::InSettingsFile;
};

#define GLINTORA_FIELD(member) [](AppPreferences& p) -> FieldRef { return &p.member; }
// In load order; the store keeps keys sorted, so saving in this order writes the same file.
constexpr PreferenceRow Rows[] = {
    {"Scroll", 20, GLINTORA_FIELD(Scroll), OnReset::Absent},
    {"RefreshSpeed", 30, GLINTORA_FIELD(RefreshSpeed), OnReset::Absent},
    {"ReadOFF", 40, GLINTORA_FIELD(ReadOFF), OnReset::Absent},
    {"ReadON", 50, GLINTORA_FIELD(ReadON), OnReset::Absent},
    {"WriteOFF", 60, GLINTORA_FIELD(WriteOFF), OnReset::Absent},
    {"WriteON", 70, GLINTORA_FIELD(WriteON), OnReset::Absent},
    {"OSD", 80, GLINTORA_FIELD(OSD), OnReset::Keep},
    {"OSDSize", 90, GLINTORA_FIELD(OSDSize), OnReset::Absent},
    {"OSDTransparency", 100, GLINTORA_FIELD(OSDTransparency), OnReset::Absent},
    {"OSDTextColor", 110, GLINTORA_FIELD(OSDTextColor), OnReset::Absent},
    {"OSDSticky", 120, GLINTORA_FIELD(OSDSticky), OnReset::Absent},
    // Off after a reset, unlike a first start, where the absent key turns flashing on.
    {"FlashScrollLock", 130, GLINTORA_FIELD(FlashScrollLock), OnReset::Off},
    {"ViewStyle", 150, GLINTORA_FIELD(ViewStyle), OnReset::Keep},
    {"FontName", 160, GLINTORA_FIELD(Font.Name), OnReset::Absent},
    {"FontBold", 170, GLINTORA_FIELD(Font.Bold), OnReset::Absent},
    {"FontItalic", 180, GLINTORA_FIELD(Font.Italic), OnReset::Absent},
    {"FontSize", 190, GLINTORA_FIELD(Font.Size), OnReset::Absent},
    {"FontUnderline", 200, GLINTORA_FIELD(Font.Underline), OnReset::Absent},
    {"AutoStart", 210, GLINTORA_FIELD(AutoStart), OnReset::Absent, Kept::InSessionEntry},
    {"ShowTrayIcons", 220, GLINTORA_FIELD(ShowTrayIcons), OnReset::Absent},
    {"AddMargin2TrayIcons", 230, GLINTORA_FIELD(AddMargin2TrayIcons), OnReset::Keep},
    {"LedsType", 240, GLINTORA_FIELD(LedsType), OnReset::Absent},
    {"MergeIcons", 250, GLINTORA_FIELD(MergeIcons), OnReset::Absent},
    {"MergeSmall", 260, GLINTORA_FIELD(MergeSmall), OnReset::Keep},
    {"SingleLedMode", 270, GLINTORA_FIELD(SingleLedMode), OnReset::Keep},
};
#undef GLINTORA_FIELD

// The same field of another record: the alternatives of a row always agree in type.
template <typename T> T& sameField(const PreferenceRow& row, AppPreferences& other)
{
    return *std::get<T*>(row.field(other));
}
} // namespace

PreferencesStore::PreferencesStore(AppContext& ctx)
    : m_ctx(ctx)
{
}

AppPreferences PreferencesStore::absentValues()
{
    AppPreferences p;
    p.RefreshSpeed = 25;
    p.ReadOFF = 0x6000;
    p.ReadON = 0xFF00;
    p.WriteOFF = 0x60;
    p.WriteON = 0xFF;
    p.OSDSize = 4;
    p.OSDTransparency = 80;
    p.FlashScrollLock = true;
    p.Font.Name = QStringLiteral("04b_25");
    p.Font.Size = 11;
    p.AutoStart = true;
    p.ShowTrayIcons = true;
    return p;
}

template <typename T>
void PreferencesStore::load(int step, const QString& key, T& field, const T& absent)
{
    const QString text = m_ctx.settings.value(Preferences, key, SettingText::encode(absent));
    try {
        SettingText::decode(text, field);
    } catch (const GlintoraError& e) {
        // The user hears about the bad value as always, but one bad value must not empty
        // every later field, which the next save would then write over the whole file.
        m_ctx.report.show(e.code(), step, e.description(), FormNames::Main, LoadProcedure);
        field = absent;
    }
}

void PreferencesStore::LoadPreferences()
{
    AppPreferences& p = m_ctx.prefs;
    AppPreferences absent = absentValues();
    m_ctx.report.guard(FormNames::Main, LoadProcedure, [&](int& step) {
        for (const PreferenceRow& row : Rows) {
            if (row.step > TapstrikeStep && step < TapstrikeStep) {
                step = TapstrikeStep;
                Check4Tapstrike();
            }
            step = row.step;
            if (row.kept == Kept::InSessionEntry) {
                p.AutoStart = loadSessionAutostart(absent.AutoStart);
                continue;
            }
            std::visit(
                [&](auto* field) {
                    using T = std::remove_pointer_t<decltype(field)>;
                    load(step, QString::fromLatin1(row.key), *field, sameField<T>(row, absent));
                },
                row.field(p));
        }

        // An empty marker forgets the watched drives; an absent one (first start) does not.
        step = 290;
        const QString lastVersion =
            m_ctx.settings.value(RegInfo, QStringLiteral("Version"), QStringLiteral("0"));
        step = 300;
        if (lastVersion.isEmpty())
            m_ctx.settings.setValue(Preferences, QStringLiteral("Drives"), QString());
        step = 310;
        const QString version = SystemHelpers::GetFileVersion(m_ctx.ExePath, false);
        step = 320;
        m_ctx.settings.setValue(RegInfo, QStringLiteral("Version"), version);

        step = 330;
        m_ctx.LocalComputer = QStringLiteral("\\\\") + SystemHelpers::LocalHostName();

        // The last entry equal to this computer, compared with letter case, is selected.
        step = 340;
        const QString stored = m_ctx.settings.value(Preferences, QStringLiteral("Computers"),
                                                    m_ctx.LocalComputer + EntryEnd);
        step = 350;
        const QStringList entries = decodeComputers(stored);
        ComputerList& computers = m_ctx.computers;
        for (const QString& entry : entries) {
            step = 360;
            computers.entries.append(entry);
            step = 370;
            if (entry == m_ctx.LocalComputer)
                computers.selected = int(computers.entries.size()) - 1;
        }
        step = 380;
        if (computers.selected < 0) {
            step = 390;
            computers.text = m_ctx.LocalComputer;
            return;
        }
        step = 400;
        computers.text = computers.entries[computers.selected];
    });
}

// Before the dialog exists: there is no box to untick yet, the preferences are copied into it
// afterwards.
void PreferencesStore::Check4Tapstrike()
{
    TapstrikeCheck::Check4Tapstrike(m_ctx, {});
}

template <typename T> void PreferencesStore::save(const QString& key, const T& value)
{
    m_ctx.settings.setValue(Preferences, key, SettingText::encode(value));
}

void PreferencesStore::SavePreferences()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("SavePreferences"), [&](int&) {
        putIntoStore();
        followSessionAutostart();
        writeSessionAutostart();
        writeStore();
    });
}

void PreferencesStore::saveChanges()
{
    m_ctx.report.guard(FormNames::Main, QStringLiteral("SavePreferences"), [&](int&) {
        putIntoStore();
        // Checking the entry itself means reading a file: that waits for a full save.
        if (m_ctx.prefs.AutoStart != m_entryOn)
            writeSessionAutostart();
        // The store holds what the file holds: a value set again to the same text is none.
        if (m_ctx.settings.hasPendingChanges())
            writeStore();
    });
}

void PreferencesStore::putIntoStore()
{
    AppPreferences& p = m_ctx.prefs;
    for (const PreferenceRow& row : Rows) {
        const QString key = QString::fromLatin1(row.key);
        // Written by earlier versions; the entry alone tells now.
        if (row.kept == Kept::InSessionEntry) {
            m_ctx.settings.remove(Preferences, key);
            continue;
        }
        std::visit([&](const auto* field) { save(key, *field); }, row.field(p));
    }
    save(QStringLiteral("Drives"), encodeDrives(m_ctx.drives));
    save(QStringLiteral("Computers"), encodeComputers(m_ctx.computers.entries));
}

void PreferencesStore::writeStore()
{
    if (m_ctx.settings.sync()) {
        m_writeFailureShown = false;
        return;
    }
    // Every full refresh and every change saves: the user hears once that the file cannot be
    // written, not at every mount change, until a save works again.
    if (std::exchange(m_writeFailureShown, true))
        return;
    throw GlintoraError(GlintoraError::PathFileAccessError,
                        GlintoraError::standardDescription(GlintoraError::PathFileAccessError) +
                            QStringLiteral(": ") + m_ctx.settings.path());
}

bool PreferencesStore::loadSessionAutostart(bool absent)
{
    const SessionAutostart::State state = SessionAutostart::state(QStringLiteral(GLINTORA_APP_ID));
    m_entryOn = state == SessionAutostart::State::On;
    // Only a first start has no entry because none was ever made; after that, a missing entry
    // was taken away on purpose. Every save writes the first key.
    const bool savedBefore = m_ctx.settings.contains(Preferences, QString::fromLatin1(Rows[0].key));
    if (state == SessionAutostart::State::Absent && !savedBefore)
        return absent;
    return m_entryOn;
}

bool PreferencesStore::followSessionAutostart()
{
    // Changed in this program since the entry was last seen: that change is still to be made.
    if (m_ctx.prefs.AutoStart != m_entryOn)
        return false;
    const bool on =
        SessionAutostart::state(QStringLiteral(GLINTORA_APP_ID)) == SessionAutostart::State::On;
    if (on == m_entryOn)
        return false;
    m_ctx.prefs.AutoStart = m_entryOn = on;
    return true;
}

// The option as this program holds it goes to the entry; what the desktop did to the entry
// was taken over before, by followSessionAutostart().
void PreferencesStore::writeSessionAutostart()
{
    if (!m_ctx.prefs.AutoStart) {
        if (std::exchange(m_entryOn, false))
            SessionAutostart::remove(QStringLiteral(GLINTORA_APP_ID));
        return;
    }
    // Also where it is on already: a program that moved updates the command of its entry.
    SessionAutostart::write(QStringLiteral(GLINTORA_APP_ID), QStringLiteral("Glintora"),
                            m_ctx.ExePath, {QStringLiteral("/min")});
    m_entryOn = true;
}

void PreferencesStore::resetToDefaults()
{
    AppPreferences& p = m_ctx.prefs;
    AppPreferences absent = absentValues();
    AppPreferences off;
    for (const PreferenceRow& row : Rows) {
        if (row.onReset == OnReset::Keep)
            continue;
        AppPreferences& from = row.onReset == OnReset::Absent ? absent : off;
        std::visit(
            [&](auto* field) {
                using T = std::remove_pointer_t<decltype(field)>;
                *field = sameField<T>(row, from);
            },
            row.field(p));
    }
    // The hint starts over, as on a first run.
    m_ctx.settings.removeSection(TipsSystem);
}
