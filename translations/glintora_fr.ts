<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>ActivityHistoryWindow</name>
    <message>
        <source>Activity History</source>
        <translation>Historique d&apos;activité</translation>
    </message>
    <message>
        <source>No drive is watched. Choose drives on the Drives tab.</source>
        <translation>Aucun lecteur n&apos;est surveillé. Choisissez des lecteurs dans l&apos;onglet «&#xa0;Lecteurs&#xa0;».</translation>
    </message>
</context>
<context>
    <name>AvailableDrivesModel</name>
    <message>
        <source>Label</source>
        <translation>Nom de volume</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>File System</source>
        <translation>Système de fichiers</translation>
    </message>
</context>
<context>
    <name>ColourPanel</name>
    <message>
        <source>Select Color</source>
        <translation>Choisir une couleur</translation>
    </message>
</context>
<context>
    <name>ComputerSelection</name>
    <message>
        <source>The Computer %1 could not be found or there&apos;re no drives that can be monitored</source>
        <translation>L&apos;ordinateur %1 est introuvable ou n&apos;a aucun lecteur pouvant être surveillé</translation>
    </message>
</context>
<context>
    <name>DriveLists</name>
    <message>
        <source>Toggle Monitoring of %1</source>
        <translation>Activer ou désactiver la surveillance de %1</translation>
    </message>
</context>
<context>
    <name>DriveTips</name>
    <message>
        <source>(n/a)</source>
        <translation>(n/d)</translation>
    </message>
    <message>
        <source>%1/sec</source>
        <translation>%1/s</translation>
    </message>
    <message>
        <source>Last Recorded Performance:<byte value="xd"/>
  Avg. Read: %1<byte value="xd"/>
  Avg. Write: %2</source>
        <translation>Dernières performances mesurées&#xa0;:<byte value="xd"/>
  Lecture moy.&#xa0;: %1<byte value="xd"/>
  Écriture moy.&#xa0;: %2</translation>
    </message>
    <message>
        <source>Glintora Global Disk Information</source>
        <translation>Glintora – Informations globales sur les disques</translation>
    </message>
    <message>
        <source>Glintora Drive Information: %1</source>
        <translation>Glintora – Informations sur le lecteur&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>DrivesPage</name>
    <message>
        <source>Co&amp;mputer</source>
        <translation>O&amp;rdinateur</translation>
    </message>
    <message>
        <source>View Large Icons</source>
        <translation>Grandes icônes</translation>
    </message>
    <message>
        <source>View List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>View Details</source>
        <translation>Détails</translation>
    </message>
    <message>
        <source>&amp;Activity History…</source>
        <translation>&amp;Historique d&apos;activité…</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Surveiller</translation>
    </message>
    <message>
        <source>Stop Monitoring</source>
        <translation>Arrêter la surveillance</translation>
    </message>
    <message>
        <source>Toggle Logging</source>
        <translation>Activer ou désactiver la journalisation</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Drives that can be watched</source>
        <translation>Lecteurs pouvant être surveillés</translation>
    </message>
    <message>
        <source>Watched drives</source>
        <translation>Lecteurs surveillés</translation>
    </message>
</context>
<context>
    <name>FontChoice</name>
    <message>
        <source>(%1 points)</source>
        <translation>(%1 points)</translation>
    </message>
</context>
<context>
    <name>FontDialog</name>
    <message>
        <source>Drive Letters Font</source>
        <translation>Police des lettres de lecteur</translation>
    </message>
    <message>
        <source>&amp;Italic</source>
        <translation>&amp;Italique</translation>
    </message>
    <message>
        <source>&amp;Bold</source>
        <translation>&amp;Gras</translation>
    </message>
    <message>
        <source>&amp;Underline</source>
        <translation>&amp;Souligné</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Si&amp;ze</source>
        <translation>&amp;Taille</translation>
    </message>
    <message>
        <source>pixels</source>
        <translation>pixels</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nom</translation>
    </message>
</context>
<context>
    <name>HintDialog</name>
    <message>
        <source>&amp;Do not show this again</source>
        <translation>&amp;Ne plus afficher ce message</translation>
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
        <translation>Lecture %1, écriture %2</translation>
    </message>
    <message>
        <source>%1
Not measured</source>
        <translation>%1
Non mesuré</translation>
    </message>
    <message>
        <source>%1
Read: %2
Write: %3</source>
        <translation>%1
Lecture&#xa0;: %2
Écriture&#xa0;: %3</translation>
    </message>
    <message>
        <source>Not measured yet</source>
        <translation>Pas encore mesuré</translation>
    </message>
</context>
<context>
    <name>MainController</name>
    <message>
        <source>Glintora Tips</source>
        <translation>Astuces de Glintora</translation>
    </message>
    <message>
        <source>The help pages are not installed: %1 is missing.</source>
        <translation>Les pages d&apos;aide ne sont pas installées&#xa0;: %1 est introuvable.</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>&amp;Drives</source>
        <translation>&amp;Lecteurs</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>H&amp;ide</source>
        <translation>&amp;Masquer</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help…</source>
        <translation>&amp;Aide…</translation>
    </message>
</context>
<context>
    <name>OptionsPage</name>
    <message>
        <source>Reset to Default Settin&amp;gs</source>
        <translation>&amp;Rétablir les paramètres par défaut</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Start With &amp;Session</source>
        <translation>Démarrer avec la &amp;session</translation>
    </message>
    <message>
        <source>Scroll Drive&apos;s &amp;Label</source>
        <translation>Faire défiler le &amp;nom du lecteur</translation>
    </message>
    <message>
        <source>&amp;Flash ScrollLock Led</source>
        <translation>Faire &amp;clignoter le voyant Arrêt défil</translation>
    </message>
    <message>
        <source>&amp;Alternate Leds Display</source>
        <translation>Affichage alt&amp;erné des voyants</translation>
    </message>
    <message>
        <source>&amp;Refresh Speed</source>
        <translation>&amp;Vitesse de rafraîchissement</translation>
    </message>
    <message>
        <source>Slow</source>
        <translation>Lente</translation>
    </message>
    <message>
        <source>Fast</source>
        <translation>Rapide</translation>
    </message>
    <message>
        <source>&amp;Tray Icons</source>
        <translation>&amp;Icônes dans la zone de notification</translation>
    </message>
    <message>
        <source>Tray Icons &amp;Margins</source>
        <translation>Mar&amp;ges des icônes</translation>
    </message>
    <message>
        <source>Merge I&amp;cons</source>
        <translation>&amp;Fusionner les icônes</translation>
    </message>
    <message>
        <source>Displa&amp;y Small Icon</source>
        <translation>Afficher une &amp;petite icône</translation>
    </message>
    <message>
        <source>Single Led Mod&amp;e</source>
        <translation>Mode voyant &amp;unique</translation>
    </message>
    <message>
        <source>Drive Letters Fo&amp;nt</source>
        <translation>Police &amp;des lettres de lecteur</translation>
    </message>
    <message>
        <source>     On-Screen Display</source>
        <translation>     Affichage à l&apos;écran</translation>
    </message>
    <message>
        <source>On-Screen Display</source>
        <translation>Affichage à l&apos;écran</translation>
    </message>
    <message>
        <source>&amp;Zoom</source>
        <translation>&amp;Zoom</translation>
    </message>
    <message>
        <source>Small</source>
        <translation>Petit</translation>
    </message>
    <message>
        <source>Large</source>
        <translation>Grand</translation>
    </message>
    <message>
        <source>Trans&amp;parency</source>
        <translation>&amp;Transparence</translation>
    </message>
    <message>
        <source>Opaque</source>
        <translation>Opaque</translation>
    </message>
    <message>
        <source>Transparent</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>Stic&amp;ky</source>
        <translation>Attac&amp;hé</translation>
    </message>
    <message>
        <source>Colors</source>
        <translation>Couleurs</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>Lecture</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>Écriture</translation>
    </message>
    <message>
        <source>Drive Letters</source>
        <translation>Lettres de lecteur</translation>
    </message>
    <message>
        <source>Colour of the read LED when off</source>
        <translation>Couleur du voyant de lecture éteint</translation>
    </message>
    <message>
        <source>Colour of the read LED when lit</source>
        <translation>Couleur du voyant de lecture allumé</translation>
    </message>
    <message>
        <source>Colour of the write LED when off</source>
        <translation>Couleur du voyant d&apos;écriture éteint</translation>
    </message>
    <message>
        <source>Colour of the write LED when lit</source>
        <translation>Couleur du voyant d&apos;écriture allumé</translation>
    </message>
    <message>
        <source>Read LED, off and lit</source>
        <translation>Voyant de lecture, éteint et allumé</translation>
    </message>
    <message>
        <source>Write LED, off and lit</source>
        <translation>Voyant d&apos;écriture, éteint et allumé</translation>
    </message>
    <message>
        <source>Drive icon, idle</source>
        <translation>Icône du lecteur, au repos</translation>
    </message>
    <message>
        <source>Drive icon, reading and writing</source>
        <translation>Icône du lecteur, en lecture et en écriture</translation>
    </message>
    <message>
        <source>Colour of the drive letters</source>
        <translation>Couleur des lettres de lecteur</translation>
    </message>
</context>
<context>
    <name>TapstrikeCheck</name>
    <message>
        <source>Flashing the ScrollLock led cannot be used when Tapstrike&apos;s hotkey is configured to respond to the ScrollLock key.<byte value="xd"/>
Either disable this option or change the hotkey for Tapstrike</source>
        <translation>Le voyant Arrêt défil ne peut pas clignoter tant que le raccourci de Tapstrike répond à la touche Arrêt défil.<byte value="xd"/>
Désactivez cette option ou changez le raccourci de Tapstrike</translation>
    </message>
    <message>
        <source>Tapstrike conflict</source>
        <translation>Conflit avec Tapstrike</translation>
    </message>
</context>
<context>
    <name>TrayContextMenu</name>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Open Glintora</source>
        <translation>Ouvrir Glintora</translation>
    </message>
    <message>
        <source>OSD</source>
        <translation>Affichage à l&apos;écran</translation>
    </message>
    <message>
        <source>OSD Sticky</source>
        <translation>Affichage à l&apos;écran attaché</translation>
    </message>
    <message>
        <source>Tray Icons</source>
        <translation>Icônes dans la zone de notification</translation>
    </message>
    <message>
        <source>Flash ScrollLock Led</source>
        <translation>Faire clignoter le voyant Arrêt défil</translation>
    </message>
    <message>
        <source>Activity History…</source>
        <translation>Historique d&apos;activité…</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Move On-Screen Display</source>
        <translation>Déplacer l&apos;affichage à l&apos;écran</translation>
    </message>
</context>
<context>
    <name>TrayMenus</name>
    <message>
        <source>Restoring the Glintora dialog</source>
        <translation>Réafficher la boîte de dialogue de Glintora</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again right click over the Glintora icons on the tray area</source>
        <translation>La boîte de dialogue de Glintora va maintenant être masquée&#xa0;; pour l&apos;afficher à nouveau, cliquez avec le bouton droit sur les icônes de Glintora dans la zone de notification</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again hold the ALT key and right click over the Glintora icons on the On-Screen Display (OSD)</source>
        <translation>La boîte de dialogue de Glintora va maintenant être masquée&#xa0;; pour l&apos;afficher à nouveau, maintenez la touche Alt enfoncée et cliquez avec le bouton droit sur les icônes de Glintora de l&apos;affichage à l&apos;écran</translation>
    </message>
    <message>
        <source>click its button on the taskbar (or in the window list)</source>
        <translation>cliquez sur son bouton dans la barre des tâches (ou dans la liste des fenêtres)</translation>
    </message>
    <message>
        <source>hold the ALT key and right click over the Glintora icons on the On-Screen Display (OSD)</source>
        <translation>maintenez la touche Alt enfoncée et cliquez avec le bouton droit sur les icônes de Glintora de l&apos;affichage à l&apos;écran</translation>
    </message>
    <message>
        <source>start Glintora again</source>
        <translation>relancez Glintora</translation>
    </message>
    <message>
        <source>No tray area is shown on this desktop, so the Glintora dialog will now be minimized; to display it again %1</source>
        <translation>Ce bureau n&apos;affiche aucune zone de notification, la boîte de dialogue de Glintora va donc être réduite&#xa0;; pour l&apos;afficher à nouveau, %1</translation>
    </message>
    <message>
        <source>%1, or %2</source>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between ways</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>Open %1</source>
        <translation>Ouvrir %1</translation>
    </message>
    <message>
        <source>The Glintora dialog will now be hidden; to display it again right click over the Glintora icon on the tray area (its menu also moves the On-Screen Display: Move On-Screen Display)</source>
        <translation>La boîte de dialogue de Glintora va maintenant être masquée&#xa0;; pour l&apos;afficher à nouveau, cliquez avec le bouton droit sur l&apos;icône de Glintora dans la zone de notification (son menu déplace aussi l&apos;affichage à l&apos;écran&#xa0;: Déplacer l&apos;affichage à l&apos;écran)</translation>
    </message>
</context>
<context>
    <name>WatchedDrivesModel</name>
    <message>
        <source>Monitoring</source>
        <translation>Surveillé</translation>
    </message>
    <message>
        <source>Logging</source>
        <translation>Journalisé</translation>
    </message>
    <message>
        <source>Unavailable</source>
        <translation>Indisponible</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Computer</source>
        <translation>Ordinateur</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Read/Write (MB)</source>
        <translation>Lecture/Écriture (Mo)</translation>
    </message>
</context>
<context>
    <name>WaylandDesktop</name>
    <message>
        <source>The on-screen display needs a compositor with the layer shell (KDE Plasma, sway and other wlroots desktops), or XWayland: </source>
        <translation>L&apos;affichage à l&apos;écran a besoin d&apos;un compositeur offrant le layer shell (KDE Plasma, sway et les autres bureaux wlroots) ou de XWayland&#xa0;: </translation>
    </message>
    <message>
        <source>Wayland tells no program where other windows&apos; title bars are</source>
        <translation>Wayland n&apos;indique à aucun programme où se trouvent les barres de titre des autres fenêtres</translation>
    </message>
    <message>
        <source>Wayland lets no program see ALT while another window has the keyboard</source>
        <translation>Wayland ne laisse aucun programme voir la touche ALT tant qu&apos;une autre fenêtre a le clavier</translation>
    </message>
</context>
</TS>
