<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ActivityHistoryWindow</name>
    <message>
        <source>Activity History</source>
        <translation>Aktivitätsverlauf</translation>
    </message>
    <message>
        <source>No drive is watched. Choose drives on the Drives tab.</source>
        <translation>Kein Laufwerk wird überwacht. Wählen Sie Laufwerke auf der Registerkarte „Laufwerke“ aus.</translation>
    </message>
</context>
<context>
    <name>AvailableDrivesModel</name>
    <message>
        <source>Label</source>
        <translation>Bezeichnung</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>File System</source>
        <translation>Dateisystem</translation>
    </message>
</context>
<context>
    <name>ColourPanel</name>
    <message>
        <source>Select Color</source>
        <translation>Farbe auswählen</translation>
    </message>
</context>
<context>
    <name>ComputerSelection</name>
    <message>
        <source>The Computer %1 could not be found or there&apos;re no drives that can be monitored</source>
        <translation>Der Computer %1 wurde nicht gefunden oder hat keine Laufwerke, die überwacht werden können</translation>
    </message>
</context>
<context>
    <name>DriveLists</name>
    <message>
        <source>Toggle Monitoring of %1</source>
        <translation>Überwachung von %1 ein-/ausschalten</translation>
    </message>
</context>
<context>
    <name>DriveTips</name>
    <message>
        <source>(n/a)</source>
        <translation>(k. A.)</translation>
    </message>
    <message>
        <source>%1/sec</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Last Recorded Performance:<byte value="xd"/>
  Avg. Read: %1<byte value="xd"/>
  Avg. Write: %2</source>
        <translation>Zuletzt gemessene Leistung:<byte value="xd"/>
  Mittl. Lesen: %1<byte value="xd"/>
  Mittl. Schreiben: %2</translation>
    </message>
    <message>
        <source>Glintora Global Disk Information</source>
        <translation>Glintora – Gesamtinformationen der Laufwerke</translation>
    </message>
    <message>
        <source>Glintora Drive Information: %1</source>
        <translation>Glintora – Laufwerksinformationen: %1</translation>
    </message>
</context>
<context>
    <name>DrivesPage</name>
    <message>
        <source>Co&amp;mputer</source>
        <translation>Co&amp;mputer</translation>
    </message>
    <message>
        <source>View Large Icons</source>
        <translation>Große Symbole</translation>
    </message>
    <message>
        <source>View List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>View Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>&amp;Activity History…</source>
        <translation>Akti&amp;vitätsverlauf…</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Überwachen</translation>
    </message>
    <message>
        <source>Stop Monitoring</source>
        <translation>Überwachung beenden</translation>
    </message>
    <message>
        <source>Toggle Logging</source>
        <translation>Protokollierung ein-/ausschalten</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Drives that can be watched</source>
        <translation>Laufwerke, die überwacht werden können</translation>
    </message>
    <message>
        <source>Watched drives</source>
        <translation>Überwachte Laufwerke</translation>
    </message>
</context>
<context>
    <name>FontChoice</name>
    <message>
        <source>(%1 points)</source>
        <translation>(%1 Punkt)</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Drive Letters Font</source>
        <translation>Schrift der Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Kursiv</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Fett</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Unterstrichen</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Si&amp;ze</source>
        <translation>&amp;Größe</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>Pixel</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
</context>
<context>
    <name>HintDialog</name>
    <message>
        <source>&amp;Do not show this again</source>
        <translation>&amp;Nicht mehr anzeigen</translation>
    </message>
</context>
<context>
    <name>HistoryChartView</name>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Read %1, write %2</source>
        <translation>Lesen %1, Schreiben %2</translation>
    </message>
    <message>
        <source>%1
Not measured</source>
        <translation>%1
Nicht gemessen</translation>
    </message>
    <message>
        <source>%1
Read: %2
Write: %3</source>
        <translation>%1
Lesen: %2
Schreiben: %3</translation>
    </message>
    <message>
        <source>Not measured yet</source>
        <translation>Noch nicht gemessen</translation>
    </message>
</context>
<context>
    <name>MainController</name>
    <message>
        <source>Glintora Tips</source>
        <translation>Glintora-Tipps</translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>Die Hilfeseiten sind nicht installiert: %1 fehlt.</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;Drives</source>
        <translation>&amp;Laufwerke</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Optionen</translation>
    </message>
    <message>
        <source>H&amp;ide</source>
        <translation>&amp;Ausblenden</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Help…</source>
        <translation>&amp;Hilfe…</translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>Reset to Default Settin&amp;gs</source>
        <translation>Stan&amp;dardeinstellungen wiederherstellen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Start With &amp;Session</source>
        <translation>Mit der Sitzung s&amp;tarten</translation>
    </message>
    <message>
        <source>Scroll Drive&apos;s &amp;Label</source>
        <translation>Laufwerksbezeichnung &amp;rollen</translation>
    </message>
    <message>
        <source>&amp;Flash ScrollLock Led</source>
        <translation>Rollen-LED blink&amp;en lassen</translation>
    </message>
    <message>
        <source>&amp;Alternate Leds Display</source>
        <translation>LEDs &amp;wechselnd anzeigen</translation>
    </message>
    <message>
        <source>&amp;Refresh Speed</source>
        <translation>Aktualisierungs&amp;geschwindigkeit</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Langsam</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Schnell</translation>
    </message>
    <message>
        <source>&amp;Tray Icons</source>
        <translation>S&amp;ymbole im Infobereich</translation>
    </message>
    <message>
        <source>Tray Icons &amp;Margins</source>
        <translation>Symbolrä&amp;nder</translation>
    </message>
    <message>
        <source>Merge I&amp;cons</source>
        <translation>Symbole &amp;zusammenfassen</translation>
    </message>
    <message>
        <source>Displa&amp;y Small Icon</source>
        <translation>&amp;Kleines Symbol anzeigen</translation>
    </message>
    <message>
        <source>Single Led Mod&amp;e</source>
        <translation>Einzel-LED-Mod&amp;us</translation>
    </message>
    <message>
        <source>Drive Letters Fo&amp;nt</source>
        <translation>&amp;Schrift der Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>     On-Screen Display</source>
        <translation>     Bildschirmanzeige</translation>
    </message>
    <message>
        <source>On-Screen Display</source>
        <translation>Bildschirmanzeige</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>Zoo&amp;m</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Klein</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Groß</translation>
    </message>
    <message>
        <source>Trans&amp;parency</source>
        <translation>Trans&amp;parenz</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>Deckend</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Durchsichtig</translation>
    </message>
    <message>
        <source>Stic&amp;ky</source>
        <translation>Anhe&amp;ften</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Farben</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lesen</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Drive Letters</source>
        <translation>Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>Colour of the read LED when off</source>
        <translation>Farbe der Lese-LED, aus</translation>
    </message>
    <message>
        <source>Colour of the read LED when lit</source>
        <translation>Farbe der Lese-LED, leuchtend</translation>
    </message>
    <message>
        <source>Colour of the write LED when off</source>
        <translation>Farbe der Schreib-LED, aus</translation>
    </message>
    <message>
        <source>Colour of the write LED when lit</source>
        <translation>Farbe der Schreib-LED, leuchtend</translation>
    </message>
    <message>
        <source>Read LED, off and lit</source>
        <translation>Lese-LED, aus und leuchtend</translation>
    </message>
    <message>
        <source>Write LED, off and lit</source>
        <translation>Schreib-LED, aus und leuchtend</translation>
    </message>
    <message>
        <source>Drive icon, idle</source>
        <translation>Laufwerkssymbol, untätig</translation>
    </message>
    <message>
        <source>Drive icon, reading and writing</source>
        <translation>Laufwerkssymbol, beim Lesen und Schreiben</translation>
    </message>
    <message>
        <source>Colour of the drive letters</source>
        <translation>Farbe der Laufwerksbuchstaben</translation>
    </message>
</context>
<context>
    <name>TapstrikeCheck</name>
    <message>
        <source>Flashing the ScrollLock led cannot be used when Tapstrike&apos;s hotkey is configured to respond to the ScrollLock key.<byte value="xd"/>
Either disable this option or change the hotkey for Tapstrike</source>
        <translation>Die Rollen-LED kann nicht blinken, solange das Tastenkürzel von Tapstrike auf die Rollen-Taste reagiert.<byte value="xd"/>
Schalten Sie entweder diese Option aus oder ändern Sie das Tastenkürzel von Tapstrike</translation>
    </message>
    <message>
        <source>Tapstrike conflict</source>
        <translation>Konflikt mit Tapstrike</translation>
    </message>
</context>
<context>
    <name>TrayContextMenu</name>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Open Glintora</source>
        <translation>Glintora öffnen</translation>
    </message>
    <message>
        <source>OSD</source>
        <translation>Bildschirmanzeige</translation>
    </message>
    <message>
        <source>OSD Sticky</source>
        <translation>Bildschirmanzeige anheften</translation>
    </message>
    <message>
        <source>Tray Icons</source>
        <translation>Symbole im Infobereich</translation>
    </message>
    <message>
        <source>Flash ScrollLock Led</source>
        <translation>Rollen-LED blinken lassen</translation>
    </message>
    <message>
        <source>Activity History…</source>
        <translation>Aktivitätsverlauf…</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Move On-Screen Display</source>
        <translation>Bildschirmanzeige verschieben</translation>
    </message>
</context>
<context>
    <name>TrayMenus</name>
    <message>
        <source>Restoring the Glintora dialog</source>
        <translation>Den Glintora-Dialog wieder anzeigen</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again right click over the Glintora icons on the tray area</source>
        <translation>Der Glintora-Dialog wird jetzt ausgeblendet; um ihn wieder anzuzeigen, klicken Sie mit der rechten Maustaste auf die Glintora-Symbole im Infobereich</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again hold the ALT key and right click over the Glintora icons on the On-Screen Display (OSD)</source>
        <translation>Der Glintora-Dialog wird jetzt ausgeblendet; um ihn wieder anzuzeigen, halten Sie die Alt-Taste gedrückt und klicken Sie mit der rechten Maustaste auf die Glintora-Symbole der Bildschirmanzeige</translation>
    </message>
    <message>
        <source>click its button on the taskbar (or in the window list)</source>
        <translation>klicken Sie auf seine Schaltfläche in der Taskleiste (oder in der Fensterliste)</translation>
    </message>
    <message>
        <source>hold the ALT key and right click over the Glintora icons on the On-Screen Display (OSD)</source>
        <translation>halten Sie die Alt-Taste gedrückt und klicken Sie mit der rechten Maustaste auf die Glintora-Symbole der Bildschirmanzeige</translation>
    </message>
    <message>
        <source>start Glintora again</source>
        <translation>starten Sie Glintora erneut</translation>
    </message>
    <message>
        <source>No tray area is shown on this desktop, so the Glintora dialog will now be minimized; to display it again %1</source>
        <translation>Diese Arbeitsumgebung zeigt keinen Infobereich, daher wird der Glintora-Dialog jetzt minimiert; um ihn wieder anzuzeigen, %1</translation>
    </message>
    <message>
        <source>%1, or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between ways</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>%1 öffnen</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again right click over the Glintora icon on the tray area (its menu also moves the On-Screen Display: Move On-Screen Display)</source>
        <translation>Der Glintora-Dialog wird jetzt ausgeblendet; um ihn wieder anzuzeigen, klicken Sie mit der rechten Maustaste auf das Glintora-Symbol im Infobereich (sein Menü verschiebt auch die Bildschirmanzeige: Bildschirmanzeige verschieben)</translation>
    </message>
</context>
<context>
    <name>WatchedDrivesModel</name>
    <message>
        <source>Monitoring</source>
        <translation>Überwacht</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Protokolliert</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Read/Write (MB)</source>
        <translation>Lesen/Schreiben (MB)</translation>
    </message>
</context>
<context>
    <name>WaylandDesktop</name>
    <message>
        <source>The on-screen display needs a compositor with the layer shell (KDE Plasma, sway and other wlroots desktops), or XWayland: </source>
        <translation>Die Bildschirmanzeige braucht einen Compositor mit Layer-Shell (KDE Plasma, sway und andere wlroots-Arbeitsflächen) oder XWayland: </translation>
    </message>
    <message>
        <source>Wayland tells no program where other windows&apos; title bars are</source>
        <translation>Wayland teilt keinem Programm mit, wo die Titelleisten anderer Fenster liegen</translation>
    </message>
    <message>
        <source>Wayland lets no program see ALT while another window has the keyboard</source>
        <translation>Wayland lässt kein Programm die ALT-Taste sehen, während ein anderes Fenster die Tastatur hat</translation>
    </message>
</context>
</TS>
