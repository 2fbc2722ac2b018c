#include "core/PreferencesStore.h"

#include "Version.h"
#include "base/SettingText.h"
#include "core/AppContext.h"
#include "core/DrivesSetting.h"
#include "core/ErrorReport.h"
#include "core/SystemHelpers.h"
#include "platform/SessionAutostart.h"
#include "platform/SettingsStore.h"

namespace {
const QString FormName = QStringLiteral("frmMain");
const QString Preferences = QStringLiteral("Preferences");
const QString RegInfo = QStringLiteral("RegInfo");
const QString TipsSystem = QStringLiteral("TipsSystem");
const QString LoadProcedure = QStringLiteral("LoadPreferences");
const QLatin1Char EntryEnd('|');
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
        m_ctx.report.show(e.code(), step, e.description(), FormName, LoadProcedure);
        field = absent;
    }
}

void PreferencesStore::LoadPreferences()
{
    AppPreferences& p = m_ctx.prefs;
    const AppPreferences absent = absentValues();
    m_ctx.report.guard(FormName, LoadProcedure, [&](int& step) {
        step = 20;
        load(step, QStringLiteral("Scroll"), p.Scroll, absent.Scroll);
        step = 30;
        load(step, QStringLiteral("RefreshSpeed"), p.RefreshSpeed, absent.RefreshSpeed);
        step = 40;
        load(step, QStringLiteral("ReadOFF"), p.ReadOFF, absent.ReadOFF);
        step = 50;
        load(step, QStringLiteral("ReadON"), p.ReadON, absent.ReadON);
        step = 60;
        load(step, QStringLiteral("WriteOFF"), p.WriteOFF, absent.WriteOFF);
        step = 70;
        load(step, QStringLiteral("WriteON"), p.WriteON, absent.WriteON);
        step = 80;
        load(step, QStringLiteral("OSD"), p.OSD, absent.OSD);
        step = 90;
        load(step, QStringLiteral("OSDSize"), p.OSDSize, absent.OSDSize);
        step = 100;
        load(step, QStringLiteral("OSDTransparency"), p.OSDTransparency, absent.OSDTransparency);
        step = 110;
        load(step, QStringLiteral("OSDTextColor"), p.OSDTextColor, absent.OSDTextColor);
        step = 120;
        load(step, QStringLiteral("OSDSticky"), p.OSDSticky, absent.OSDSticky);
        step = 130;
        load(step, QStringLiteral("FlashScrollLock"), p.FlashScrollLock, absent.FlashScrollLock);
        step = 140;
        Check4Tapstrike();
        step = 150;
        load(step, QStringLiteral("ViewStyle"), p.ViewStyle, absent.ViewStyle);
        step = 160;
        load(step, QStringLiteral("FontName"), p.Font.Name, absent.Font.Name);
        step = 170;
        load(step, QStringLiteral("FontBold"), p.Font.Bold, absent.Font.Bold);
        step = 180;
        load(step, QStringLiteral("FontItalic"), p.Font.Italic, absent.Font.Italic);
        step = 190;
        load(step, QStringLiteral("FontSize"), p.Font.Size, absent.Font.Size);
        step = 200;
        load(step, QStringLiteral("FontUnderline"), p.Font.Underline, absent.Font.Underline);
        step = 210;
        load(step, QStringLiteral("AutoStart"), p.AutoStart, absent.AutoStart);
        step = 220;
        load(step, QStringLiteral("ShowTrayIcons"), p.ShowTrayIcons, absent.ShowTrayIcons);
        step = 230;
        load(step, QStringLiteral("AddMargin2TrayIcons"), p.AddMargin2TrayIcons,
             absent.AddMargin2TrayIcons);
        step = 240;
        load(step, QStringLiteral("LedsType"), p.LedsType, absent.LedsType);
        step = 250;
        load(step, QStringLiteral("MergeIcons"), p.MergeIcons, absent.MergeIcons);
        step = 260;
        load(step, QStringLiteral("MergeSmall"), p.MergeSmall, absent.MergeSmall);
        step = 270;
        load(step, QStringLiteral("SingleLedMode"), p.SingleLedMode, absent.SingleLedMode);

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

        // Only pieces closed by "|" are entries. The last entry equal to this computer,
        // compared with letter case, is selected.
        step = 340;
        const QString stored = m_ctx.settings.value(Preferences, QStringLiteral("Computers"),
                                                    m_ctx.LocalComputer + EntryEnd);
        step = 350;
        const QStringList pieces = stored.split(EntryEnd);
        ComputerList& computers = m_ctx.computers;
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            step = 360;
            computers.entries.append(pieces[i]);
            step = 370;
            if (pieces[i] == m_ctx.LocalComputer)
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

// The Scroll Lock conflict check runs here once the Scroll Lock light exists.
void PreferencesStore::Check4Tapstrike() {}

template <typename T> void PreferencesStore::save(const QString& key, const T& value)
{
    m_ctx.settings.setValue(Preferences, key, SettingText::encode(value));
}

void PreferencesStore::SavePreferences()
{
    const AppPreferences& p = m_ctx.prefs;
    m_ctx.report.guard(FormName, QStringLiteral("SavePreferences"), [&](int&) {
        save(QStringLiteral("Scroll"), p.Scroll);
        save(QStringLiteral("RefreshSpeed"), p.RefreshSpeed);
        save(QStringLiteral("ReadOFF"), p.ReadOFF);
        save(QStringLiteral("ReadON"), p.ReadON);
        save(QStringLiteral("WriteOFF"), p.WriteOFF);
        save(QStringLiteral("WriteON"), p.WriteON);
        save(QStringLiteral("OSD"), p.OSD);
        save(QStringLiteral("OSDSize"), p.OSDSize);
        save(QStringLiteral("OSDTransparency"), p.OSDTransparency);
        save(QStringLiteral("OSDSticky"), p.OSDSticky);
        save(QStringLiteral("OSDTextColor"), p.OSDTextColor);
        save(QStringLiteral("FlashScrollLock"), p.FlashScrollLock);
        save(QStringLiteral("ShowTrayIcons"), p.ShowTrayIcons);
        save(QStringLiteral("AddMargin2TrayIcons"), p.AddMargin2TrayIcons);
        save(QStringLiteral("ViewStyle"), p.ViewStyle);
        save(QStringLiteral("FontName"), p.Font.Name);
        save(QStringLiteral("FontBold"), p.Font.Bold);
        save(QStringLiteral("FontItalic"), p.Font.Italic);
        save(QStringLiteral("FontSize"), p.Font.Size);
        save(QStringLiteral("FontUnderline"), p.Font.Underline);
        save(QStringLiteral("AutoStart"), p.AutoStart);
        writeSessionAutostart();
        save(QStringLiteral("Drives"), encodeDrives(m_ctx.drives));
        QString computers;
        for (const QString& entry : m_ctx.computers.entries)
            computers += entry + EntryEnd;
        save(QStringLiteral("Computers"), computers);
        save(QStringLiteral("LedsType"), p.LedsType);
        save(QStringLiteral("MergeIcons"), p.MergeIcons);
        save(QStringLiteral("MergeSmall"), p.MergeSmall);
        save(QStringLiteral("SingleLedMode"), p.SingleLedMode);
        if (!m_ctx.settings.sync())
            throw GlintoraError(
                GlintoraError::PathFileAccessError,
                GlintoraError::standardDescription(GlintoraError::PathFileAccessError) +
                    QStringLiteral(": ") + m_ctx.settings.path());
    });
}

// The desktop always takes the entry from the saved preferences, so there is no separate
// path for systems where another program would have to make it.
void PreferencesStore::writeSessionAutostart()
{
    if (!m_ctx.prefs.AutoStart) {
        SessionAutostart::remove(QStringLiteral(GLINTORA_APP_ID));
        return;
    }
    SessionAutostart::write(QStringLiteral(GLINTORA_APP_ID), QStringLiteral("Glintora"),
                            m_ctx.ExePath, {QStringLiteral("/min")});
}

void PreferencesStore::ResetToDefaults()
{
    AppPreferences& p = m_ctx.prefs;
    const AppPreferences d = absentValues();
    p.AutoStart = d.AutoStart;
    p.Scroll = d.Scroll;
    p.ShowTrayIcons = d.ShowTrayIcons;
    // Off, unlike a first start, where the absent key turns flashing on.
    p.FlashScrollLock = false;
    p.OSDSticky = d.OSDSticky;
    p.RefreshSpeed = d.RefreshSpeed;
    p.OSDSize = d.OSDSize;
    p.OSDTransparency = d.OSDTransparency;
    p.ReadOFF = d.ReadOFF;
    p.ReadON = d.ReadON;
    p.WriteOFF = d.WriteOFF;
    p.WriteON = d.WriteON;
    p.Font.Name = d.Font.Name;
    p.Font.Bold = d.Font.Bold;
    p.Font.Italic = d.Font.Italic;
    p.Font.Size = d.Font.Size;
    p.Font.Underline = d.Font.Underline;
    p.OSDTextColor = d.OSDTextColor;
    p.LedsType = d.LedsType;
    p.MergeIcons = d.MergeIcons;
    // The hint starts over, as on a first run.
    m_ctx.settings.removeSection(TipsSystem);
}
