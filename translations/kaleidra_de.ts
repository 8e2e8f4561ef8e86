<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutBox</name>
    <message>
        <location filename="../window/about_box.cpp" line="141"/>
        <source>Total RAM:  %1 MB<byte value="xd"/>
Available RAM:  %2 MB<byte value="xd"/>
Drive size:  %3 GB<byte value="xd"/>
Space available:  %4 GB</source>
        <translation>Arbeitsspeicher:  %1 MB<byte value="xd"/>
Verfügbarer Arbeitsspeicher:  %2 MB<byte value="xd"/>
Laufwerksgröße:  %3 GB<byte value="xd"/>
Freier Platz:  %4 GB</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../window/command_line.cpp" line="29"/>
        <source>Displays version information.</source>
        <translation>Zeigt die Versionsinformation an.</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="31"/>
        <source>Coloured images from the orbits of chaotic maps and flows.</source>
        <translation>Farbige Bilder aus den Bahnen chaotischer Abbildungen und Flüsse.</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="34"/>
        <source>file</source>
        <translation>datei</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="35"/>
        <source>A configuration (.cfg), settings file (.ini) or picture saved by Kaleidra (.png) to open, as File &gt; Load Configuration opens it.</source>
        <translation>Eine Konfiguration (.cfg), Einstellungsdatei (.ini) oder ein von Kaleidra gespeichertes Bild (.png), das geöffnet wird wie mit Datei &gt; Konfiguration laden.</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="38"/>
        <source>[file]</source>
        <translation>[datei]</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="43"/>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Siehe &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <location filename="../window/command_line.cpp" line="60"/>
        <source>one file at most, not %1</source>
        <translation>höchstens eine Datei, nicht %1</translation>
    </message>
</context>
<context>
    <name>DiscoverWindow</name>
    <message>
        <location filename="../window/discover_window.cpp" line="112"/>
        <source>per step</source>
        <translation>pro Schritt</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="97"/>
        <source>points %1
</source>
        <translation>Punkte %1
</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="83"/>
        <source>λ %1  D %2</source>
        <translation>λ %1  D %2</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="101"/>
        <source>palette %1, color cycles %2, start position %3
</source>
        <translation>Palette %1, Farbzyklen %2, Startposition %3
</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="106"/>
        <source>zoomed onto a part
</source>
        <translation>auf einen Ausschnitt vergrößert
</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="107"/>
        <source>Lyapunov exponent %1 %2
correlation dimension %3</source>
        <translation>Lyapunov-Exponent %1 %2
Korrelationsdimension %3</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="111"/>
        <source>per unit time</source>
        <translation>pro Zeiteinheit</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../window/configuration_files.cpp" line="27"/>
        <source>Configuration File (*.cfg);;Settings File (*.ini)</source>
        <translation>Konfigurationsdatei (*.cfg);;Einstellungsdatei (*.ini)</translation>
    </message>
    <message>
        <location filename="../window/configuration_files.cpp" line="31"/>
        <source>Configuration File (*.cfg *.png);;Settings File (*.ini)</source>
        <translation>Konfigurationsdatei (*.cfg *.png);;Einstellungsdatei (*.ini)</translation>
    </message>
    <message>
        <location filename="../window/guarded.cpp" line="19"/>
        <source>Out of memory.</source>
        <translation>Kein Speicher mehr frei.</translation>
    </message>
    <message>
        <location filename="../window/guarded.cpp" line="23"/>
        <source>Unknown error.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::AboutBox</name>
    <message>
        <location filename="../window/about_box.cpp" line="165"/>
        <source>About Kaleidra</source>
        <translation>Über Kaleidra</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="179"/>
        <source>Version 1.1.0.2</source>
        <translation>Version 1.1.0.2</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="181"/>
        <source>Written by the Kaleidra developers.</source>
        <translation>Geschrieben von den Kaleidra-Entwicklern.</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="182"/>
        <source>Please visit</source>
        <translation>Besuchen Sie</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="186"/>
        <source>the Kaleidra help pages</source>
        <translation>die Hilfeseiten von Kaleidra</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="194"/>
        <source>Help file:  help/index.html</source>
        <translation>Hilfedatei:  help/index.html</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="195"/>
        <source>Memory:</source>
        <translation>Speicher:</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="204"/>
        <source>A new picture is drawn each time this box closes</source>
        <translation>Bei jedem Schließen dieses Fensters entsteht ein neues Bild</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="206"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location filename="../window/about_box.cpp" line="209"/>
        <source>Close this box; it also closes by itself after a minute</source>
        <translation>Dieses Fenster schließen; es schließt sich nach einer Minute auch von selbst</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::DiscoverWindow</name>
    <message>
        <location filename="../window/discover_window.cpp" line="121"/>
        <source>Discover</source>
        <translation>Entdecken</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="125"/>
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="127"/>
        <source>a new batch of random configurations</source>
        <translation>eine neue Reihe zufälliger Konfigurationen</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="128"/>
        <source>Near this one</source>
        <translation>In der Nähe</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="130"/>
        <source>small changes of the main window&apos;s values</source>
        <translation>kleine Änderungen der Werte des Hauptfensters</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="131"/>
        <location filename="../window/discover_window.cpp" line="209"/>
        <source>All procedures</source>
        <translation>Alle Verfahren</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="133"/>
        <source>search every procedure, or only the main window&apos;s</source>
        <translation>alle Verfahren durchsuchen oder nur das des Hauptfensters</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="144"/>
        <source>Found picture %1</source>
        <translation>Gefundenes Bild %1</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="145"/>
        <location filename="../window/discover_window.cpp" line="228"/>
        <source>a picture found: click it to draw it in the main window</source>
        <translation>ein gefundenes Bild: anklicken, um es im Hauptfenster zu zeichnen</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="169"/>
        <source>E&amp;xplore</source>
        <translation>E&amp;rkunden</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="176"/>
        <source>Discover...</source>
        <translation>Entdecken...</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="208"/>
        <source>This procedure</source>
        <translation>Dieses Verfahren</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="243"/>
        <source>%1 is not searched.</source>
        <translation>%1 wird nicht durchsucht.</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="261"/>
        <source>near this %1</source>
        <translation>in der Nähe dieses %1</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="262"/>
        <source>all procedures</source>
        <translation>alle Verfahren</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="264"/>
        <source>Searching %1 (seed %2)...</source>
        <translation>Durchsuche %1 (Startwert %2)...</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="310"/>
        <source>Judging: %1 of %2 kept...</source>
        <translation>Beurteilung: %1 von %2 behalten...</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="323"/>
        <source>Showing %1 of %2...</source>
        <translation>Zeige %1 von %2...</translation>
    </message>
    <message>
        <location filename="../window/discover_window.cpp" line="333"/>
        <source>%1 found among %2 candidates in %3 s. Click one to draw it.</source>
        <translation>%1 unter %2 Kandidaten in %3 s gefunden. Zum Zeichnen eines anklicken.</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::HelpWindow</name>
    <message>
        <location filename="../window/help_window.cpp" line="19"/>
        <location filename="../window/help_window.cpp" line="46"/>
        <location filename="../window/help_window.cpp" line="79"/>
        <location filename="../window/help_window.cpp" line="87"/>
        <source>Kaleidra Help</source>
        <translation>Kaleidra-Hilfe</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="27"/>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="29"/>
        <source>&amp;Forward</source>
        <translation>&amp;Vorwärts</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="31"/>
        <source>&amp;Contents</source>
        <translation>&amp;Inhalt</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="33"/>
        <source>&amp;Open in browser</source>
        <translation>Im &amp;Browser öffnen</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="35"/>
        <source>Show this page in the desktop&apos;s web browser</source>
        <translation>Diese Seite im Webbrowser der Arbeitsumgebung zeigen</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="80"/>
        <source>No web browser could be started for
%1</source>
        <translation>Es ließ sich kein Webbrowser starten für
%1</translation>
    </message>
    <message>
        <location filename="../window/help_window.cpp" line="88"/>
        <source>No web browser could be started. The page is
%1</source>
        <translation>Es ließ sich kein Webbrowser starten. Die Seite ist
%1</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::ImageNavigation</name>
    <message>
        <location filename="../window/image_navigation.cpp" line="151"/>
        <source>Fit Image to Window</source>
        <translation>Bild an Fenster anpassen</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="153"/>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="156"/>
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="172"/>
        <source>turn up</source>
        <translation>nach oben drehen</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="173"/>
        <source>turn down</source>
        <translation>nach unten drehen</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="174"/>
        <source>turn left</source>
        <translation>nach links drehen</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="175"/>
        <source>turn right</source>
        <translation>nach rechts drehen</translation>
    </message>
    <message>
        <location filename="../window/image_navigation.cpp" line="177"/>
        <source>reset the viewing angles</source>
        <translation>Blickwinkel zurücksetzen</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::MainWindow</name>
    <message>
        <location filename="../window/accessible_names.cpp" line="25"/>
        <source>picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="26"/>
        <source>parameter preview</source>
        <translation>Parametervorschau</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="27"/>
        <source>preview range</source>
        <translation>Vorschaubereich</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="28"/>
        <source>turn up</source>
        <translation>nach oben drehen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="29"/>
        <source>turn down</source>
        <translation>nach unten drehen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="30"/>
        <source>turn left</source>
        <translation>nach links drehen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="31"/>
        <source>turn right</source>
        <translation>nach rechts drehen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="32"/>
        <source>reset the viewing angles</source>
        <translation>Blickwinkel zurücksetzen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="33"/>
        <source>palette strip</source>
        <translation>Palettenstreifen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="34"/>
        <location filename="../window/tab_palette.cpp" line="79"/>
        <source>animate image</source>
        <translation>Bild animieren</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="35"/>
        <location filename="../window/tab_palette.cpp" line="87"/>
        <source>repaint image</source>
        <translation>Bild neu färben</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="36"/>
        <source>histogram</source>
        <translation>Histogramm</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="37"/>
        <source>palette colours</source>
        <translation>Palettenfarben</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="38"/>
        <source>palette positions</source>
        <translation>Palettenpositionen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="39"/>
        <source>palette rows</source>
        <translation>Palettenzeilen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="40"/>
        <source>row numbers</source>
        <translation>Zeilennummern</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="41"/>
        <source>columns</source>
        <translation>Spalten</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="46"/>
        <source>The palette&apos;s rows: a colour and its position on the palette</source>
        <translation>Die Zeilen der Palette: eine Farbe und ihre Position auf der Palette</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="48"/>
        <source>Left click: insert a row below; right click: delete the row</source>
        <translation>Linksklick: eine Zeile darunter einfügen; Rechtsklick: die Zeile löschen</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="50"/>
        <source>The colour and the position of each row</source>
        <translation>Farbe und Position jeder Zeile</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="51"/>
        <source>control panels</source>
        <translation>Bedienfelder</translation>
    </message>
    <message>
        <location filename="../window/accessible_names.cpp" line="52"/>
        <source>Parameters, display and palette</source>
        <translation>Parameter, Anzeige und Palette</translation>
    </message>
    <message>
        <location filename="../window/configuration_files.cpp" line="54"/>
        <source>Save Configuration As</source>
        <translation>Konfiguration speichern unter</translation>
    </message>
    <message>
        <location filename="../window/configuration_files.cpp" line="59"/>
        <source>Load Configuration</source>
        <translation>Konfiguration laden</translation>
    </message>
    <message>
        <location filename="../window/document_view.cpp" line="293"/>
        <source>hitMax = %1</source>
        <translation>hitMax = %1</translation>
    </message>
    <message>
        <location filename="../window/document_view.cpp" line="294"/>
        <source>median = %1</source>
        <translation>Median = %1</translation>
    </message>
    <message>
        <location filename="../window/document_view.cpp" line="298"/>
        <location filename="../window/refine_control.cpp" line="72"/>
        <source>+%1 points</source>
        <translation>+%1 Punkte</translation>
    </message>
    <message>
        <location filename="../window/document_view.cpp" line="345"/>
        <source>Draft</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <location filename="../window/help.cpp" line="52"/>
        <source>Kaleidra Help</source>
        <translation>Kaleidra-Hilfe</translation>
    </message>
    <message>
        <location filename="../window/help.cpp" line="53"/>
        <source>The help document was not found. Looked for:
</source>
        <translation>Das Hilfedokument wurde nicht gefunden. Gesucht wurde:
</translation>
    </message>
    <message>
        <location filename="../window/image_saving.cpp" line="34"/>
        <source>Save Image As</source>
        <translation>Bild speichern unter</translation>
    </message>
    <message>
        <location filename="../window/image_saving.cpp" line="35"/>
        <source>Portable Network Graphics (*.png);;Windows Bitmap (*.bmp)</source>
        <translation>Portable Network Graphics (*.png);;Windows-Bitmap (*.bmp)</translation>
    </message>
    <message>
        <location filename="../window/image_saving.cpp" line="50"/>
        <source>Saved as %1.</source>
        <translation>Gespeichert als %1.</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="45"/>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="46"/>
        <source>Save Image As...</source>
        <translation>Bild speichern unter...</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="48"/>
        <source>Save Configuration...</source>
        <translation>Konfiguration speichern...</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="49"/>
        <source>Load Configuration...</source>
        <translation>Konfiguration laden...</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="50"/>
        <source>Default Parameters</source>
        <translation>Standardparameter</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="52"/>
        <source>Recent Configurations</source>
        <translation>Zuletzt verwendete Konfigurationen</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="55"/>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="63"/>
        <source>&amp;Equation</source>
        <translation>&amp;Gleichung</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="80"/>
        <source>&amp;Display</source>
        <translation>&amp;Anzeige</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="81"/>
        <source>Animate</source>
        <translation>Animieren</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="83"/>
        <source>Redraw</source>
        <translation>Neu zeichnen</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="84"/>
        <source>Resize and Redraw</source>
        <translation>Einpassen und neu zeichnen</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="87"/>
        <source>Auto Redraw</source>
        <translation>Auto-Zeichnen</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="88"/>
        <source>Auto Resize</source>
        <translation>Auto-Einpassen</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="89"/>
        <source>Auto Center</source>
        <translation>Auto-Zentrieren</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="95"/>
        <source>&amp;View</source>
        <translation>A&amp;nsicht</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="96"/>
        <source>Simple</source>
        <translation>Einfach</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="97"/>
        <source>Full Screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="100"/>
        <source>(press Esc to restore)</source>
        <translation>(Esc stellt wieder her)</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="103"/>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="104"/>
        <source>Palette Editor...</source>
        <translation>Paletteneditor...</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="105"/>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="107"/>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="108"/>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <location filename="../window/main_menu.cpp" line="109"/>
        <source>About...</source>
        <translation>Über...</translation>
    </message>
    <message>
        <location filename="../window/recent_files.cpp" line="58"/>
        <source>%1 is gone; removed from the recent list.</source>
        <translation>%1 gibt es nicht mehr; aus der Liste entfernt.</translation>
    </message>
    <message>
        <location filename="../window/recent_files.cpp" line="59"/>
        <source>%1 recent files are gone; removed.</source>
        <translation>%1 zuletzt verwendete Dateien gibt es nicht mehr; entfernt.</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="45"/>
        <source>number of points:</source>
        <translation>Anzahl der Punkte:</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="59"/>
        <source>redraw image</source>
        <translation>Bild neu zeichnen</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="62"/>
        <source>auto redraw</source>
        <translation>Auto-Zeichnen</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="65"/>
        <source>resize image</source>
        <translation>Bild einpassen</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="68"/>
        <source>auto resize</source>
        <translation>Auto-Einpassen</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="71"/>
        <source>auto center</source>
        <translation>Auto-Zentrieren</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="80"/>
        <source>abort</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="84"/>
        <source>oversample</source>
        <translation>überabtasten</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="90"/>
        <source>integrator:</source>
        <translation>Integrator:</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="94"/>
        <source>Euler</source>
        <translation>Euler</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="95"/>
        <source>Runge-Kutta 4</source>
        <translation>Runge-Kutta 4</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="102"/>
        <source>Many points take long to draw; the abort button or Esc stops a draw</source>
        <translation>Viele Punkte brauchen lange; die Schaltfläche „Stopp“ oder Esc hält eine Zeichnung an</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="104"/>
        <source>Auto redraw draws after every change, while the work stays within the auto draw limit of Tools &gt; Options</source>
        <translation>Auto-Zeichnen zeichnet nach jeder Änderung neu, solange die Arbeit innerhalb der Grenze für automatisches Zeichnen aus Werkzeuge &gt; Optionen bleibt</translation>
    </message>
    <message>
        <location filename="../window/tab_display.cpp" line="107"/>
        <source>Oversampling iterates 16 times the number of points</source>
        <translation>Überabtasten iteriert das 16-Fache der Punktzahl</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="42"/>
        <source>color cycles:</source>
        <translation>Farbzyklen:</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="51"/>
        <source>start position:</source>
        <translation>Startposition:</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="68"/>
        <source>stretch:</source>
        <translation>Streckung:</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="90"/>
        <source>palette editor...</source>
        <translation>Paletteneditor...</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="106"/>
        <source>histogram equalization</source>
        <translation>Histogrammausgleich</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="111"/>
        <source>density</source>
        <translation>Dichte</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="119"/>
        <source>log</source>
        <translation>Log</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="120"/>
        <source>gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="121"/>
        <source>equalize</source>
        <translation>Ausgleich</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="123"/>
        <source>gamma:</source>
        <translation>Gamma:</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="132"/>
        <source>Refine</source>
        <translation>Verfeinern</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="136"/>
        <source>Keep adding points of independent orbits to the density picture until released</source>
        <translation>Dem Dichtebild so lange Punkte unabhängiger Bahnen hinzufügen, bis der Schalter gelöst wird</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="142"/>
        <source>hitMax =</source>
        <translation>hitMax =</translation>
    </message>
    <message>
        <location filename="../window/tab_palette.cpp" line="146"/>
        <source>median =</source>
        <translation>Median =</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="25"/>
        <source>The picture: drag the lower right corner of its frame to resize it</source>
        <translation>Das Bild: die untere rechte Ecke seines Rahmens ziehen, um die Größe zu ändern</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="26"/>
        <source>Drag the lower right corner to resize the picture</source>
        <translation>Die untere rechte Ecke ziehen, um die Bildgröße zu ändern</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="27"/>
        <source>The first two parameters: click or drag to pick them</source>
        <translation>Die ersten beiden Parameter: zum Wählen klicken oder ziehen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="28"/>
        <source>The range the parameter preview shows</source>
        <translation>Der Bereich, den die Parametervorschau zeigt</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="29"/>
        <source>Half the range the parameter preview shows</source>
        <translation>Der halbe Bereich, den die Parametervorschau zeigt</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="30"/>
        <source>Turn the view up</source>
        <translation>Die Ansicht nach oben drehen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="31"/>
        <source>Turn the view down</source>
        <translation>Die Ansicht nach unten drehen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="32"/>
        <source>Turn the view left</source>
        <translation>Die Ansicht nach links drehen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="33"/>
        <source>Turn the view right</source>
        <translation>Die Ansicht nach rechts drehen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="34"/>
        <source>Back to the starting view</source>
        <translation>Zurück zur Ausgangsansicht</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="35"/>
        <source>The points iterated while oversampling</source>
        <translation>Die beim Überabtasten iterierten Punkte</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="36"/>
        <source>Draw the picture again (F5)</source>
        <translation>Das Bild neu zeichnen (F5)</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="37"/>
        <source>Draw the picture again, fitted to the image</source>
        <translation>Das Bild neu zeichnen, eingepasst</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="38"/>
        <source>Points plotted so far by the running draw</source>
        <translation>Bisher gezeichnete Punkte der laufenden Zeichnung</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="39"/>
        <source>Stop the running draw (Esc)</source>
        <translation>Die laufende Zeichnung anhalten (Esc)</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="40"/>
        <source>The palette as the colouring maps it</source>
        <translation>Die Palette, wie die Färbung sie abbildet</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="41"/>
        <source>The start position, 0 to 6</source>
        <translation>Die Startposition, 0 bis 6</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="42"/>
        <source>Open the palette editor</source>
        <translation>Den Paletteneditor öffnen</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="43"/>
        <source>How often the pixels were hit: the histogram</source>
        <translation>Wie oft die Pixel getroffen wurden: das Histogramm</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="44"/>
        <source>The most hits of one pixel</source>
        <translation>Die meisten Treffer eines Pixels</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="45"/>
        <source>The median number of hits of a pixel</source>
        <translation>Der Median der Treffer eines Pixels</translation>
    </message>
    <message>
        <location filename="../window/tool_tips.cpp" line="48"/>
        <source>Close the options; changes have already taken effect</source>
        <translation>Die Optionen schließen; Änderungen gelten bereits</translation>
    </message>
    <message>
        <location filename="../window/window_layout.cpp" line="84"/>
        <source>Parameters</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <location filename="../window/window_layout.cpp" line="85"/>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <location filename="../window/window_layout.cpp" line="86"/>
        <source>Palette</source>
        <translation>Palette</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="8"/>
        <source>Invalid parameter.</source>
        <translation>Ungültiger Parameter.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="9"/>
        <source>Overflow.</source>
        <translation>Überlauf.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="10"/>
        <source>Zero division during iteration.</source>
        <translation>Division durch null während der Iteration.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="11"/>
        <source>Aborted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="12"/>
        <source>Not enough memory.</source>
        <translation>Nicht genug Speicher.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="13"/>
        <source>Unable to complete iteration.</source>
        <translation>Die Iteration konnte nicht abgeschlossen werden.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="14"/>
        <source>Unable to read file.</source>
        <translation>Die Datei kann nicht gelesen werden.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="15"/>
        <source>Not drawn: over the auto draw limit. Click &quot;redraw image&quot; to draw it.</source>
        <translation>Nicht gezeichnet: über der Grenze für automatisches Zeichnen. „Bild neu zeichnen“ zeichnet es.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="17"/>
        <source>Draft: F5 or &quot;redraw image&quot; draws it exactly (over the auto draw limit).</source>
        <translation>Entwurf: F5 oder „Bild neu zeichnen“ zeichnet genau (über der Auto-Zeichnen-Grenze).</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="19"/>
        <source>Not enough memory to load the file: close other programs or lower its image size.</source>
        <translation>Nicht genug Speicher, um die Datei zu laden: andere Programme schließen oder die Bildgröße verringern.</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="27"/>
        <source>No such file or directory</source>
        <translation>Datei oder Verzeichnis nicht gefunden</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="28"/>
        <source>Permission denied</source>
        <translation>Keine Berechtigung</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="29"/>
        <source>Is a directory</source>
        <translation>Ist ein Verzeichnis</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="30"/>
        <source>not a configuration Kaleidra can load</source>
        <translation>keine Konfiguration, die Kaleidra laden kann</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="31"/>
        <source>not a Kaleidra configuration: it has none of the sections [Name], [Parameters], [Display] and [Size&amp;Position]</source>
        <translation>keine Kaleidra-Konfiguration: sie hat keinen der Abschnitte [Name], [Parameters], [Display] und [Size&amp;Position]</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="34"/>
        <source>a picture that carries no Kaleidra configuration</source>
        <translation>ein Bild, das keine Kaleidra-Konfiguration mitführt</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="36"/>
        <source>it cannot be read</source>
        <translation>sie kann nicht gelesen werden</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="37"/>
        <source>it is too large to be a configuration</source>
        <translation>sie ist zu groß für eine Konfiguration</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="38"/>
        <source>the file is too large to be a configuration</source>
        <translation>die Datei ist zu groß für eine Konfiguration</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="39"/>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <location filename="../window/window_startup.cpp" line="213"/>
        <source>Kaleidra</source>
        <translation>Kaleidra</translation>
    </message>
    <message>
        <location filename="../window/window_startup.cpp" line="214"/>
        <source>%1 could not be opened.</source>
        <translation>%1 konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::MapView</name>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="92"/>
        <source>click a point to draw its configuration in the main window</source>
        <translation>einen Punkt anklicken, um seine Konfiguration im Hauptfenster zu zeichnen</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::OptionsDialog</name>
    <message>
        <location filename="../window/options_dialog.cpp" line="76"/>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="84"/>
        <source>auto draw limit:</source>
        <translation>Grenze für automatisches Zeichnen:</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="95"/>
        <source>save settings on exit</source>
        <translation>Einstellungen beim Beenden speichern</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="97"/>
        <source>do not rotate simple orbits</source>
        <translation>einfache Bahnen nicht drehen</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="100"/>
        <source>turn off palette editor dialogs</source>
        <translation>Rückfragen des Paletteneditors abschalten</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="103"/>
        <source>draw threads:</source>
        <translation>Zeichen-Threads:</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="109"/>
        <source>all cores</source>
        <translation>alle Kerne</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="112"/>
        <source>draft pictures while exploring</source>
        <translation>Entwürfe beim Erkunden zeigen</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="115"/>
        <source>held zoom speed:</source>
        <translation>Zoomtempo beim Halten:</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="125"/>
        <source>× </source>
        <extracomment>A held zoom&apos;s speed, as in &quot;× 2.0 a second&quot;.</extracomment>
        <translation>× </translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="126"/>
        <source> a second</source>
        <translation> pro Sekunde</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="130"/>
        <source>reset image folder</source>
        <translation>Bildordner zurücksetzen</translation>
    </message>
    <message>
        <location filename="../window/options_dialog.cpp" line="133"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::PaletteEditor</name>
    <message>
        <location filename="../window/palette_editor.cpp" line="126"/>
        <source>Palette Editor</source>
        <translation>Paletteneditor</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="164"/>
        <source>color</source>
        <translation>Farbe</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="164"/>
        <source>position</source>
        <translation>Position</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="210"/>
        <source>generate</source>
        <translation>erzeugen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="212"/>
        <source>1 color</source>
        <translation>1 Farbe</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="215"/>
        <source>load</source>
        <translation>laden</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="216"/>
        <source>default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="221"/>
        <source>auto number</source>
        <translation>automatisch nummerieren</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="222"/>
        <source>single colors</source>
        <translation>Einzelfarben</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="223"/>
        <source>save</source>
        <translation>speichern</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="225"/>
        <source>apply</source>
        <translation>übernehmen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="227"/>
        <source>close</source>
        <translation>schließen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="229"/>
        <source>The whole colour table, on the background colour; click around it to change the background</source>
        <translation>Die ganze Farbtabelle auf der Hintergrundfarbe; daneben klicken, um den Hintergrund zu ändern</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="231"/>
        <source>A tick for every palette row; click one to pick its colour</source>
        <translation>Ein Strich für jede Palettenzeile; einen anklicken, um seine Farbe zu wählen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="234"/>
        <source>The palette&apos;s rows</source>
        <translation>Die Zeilen der Palette</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="235"/>
        <source>Expand the rows into the colour table</source>
        <translation>Die Zeilen zur Farbtabelle ausbreiten</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="236"/>
        <source>Read a palette from a .map file or a configuration</source>
        <translation>Eine Palette aus einer .map-Datei oder einer Konfiguration lesen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="237"/>
        <source>The default rainbow palette</source>
        <translation>Die Regenbogenpalette des Programms</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="238"/>
        <source>Space the rows one unit apart</source>
        <translation>Die Zeilen je eine Einheit auseinander setzen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="239"/>
        <source>Give every row exactly one entry of the table</source>
        <translation>Jeder Zeile genau einen Eintrag der Tabelle geben</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="240"/>
        <source>Write the rows to a .map file</source>
        <translation>Die Zeilen in eine .map-Datei schreiben</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="241"/>
        <source>Use this palette for the picture</source>
        <translation>Diese Palette für das Bild verwenden</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="242"/>
        <source>Close the editor</source>
        <translation>Den Editor schließen</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="370"/>
        <source>Load Palette</source>
        <translation>Palette laden</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="371"/>
        <source>Palette File (*.map);;Configuration File (*.cfg)</source>
        <translation>Palettendatei (*.map);;Konfigurationsdatei (*.cfg)</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="377"/>
        <source>Save Palette As</source>
        <translation>Palette speichern unter</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="377"/>
        <source>Palette File (*.map)</source>
        <translation>Palettendatei (*.map)</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="395"/>
        <source>Delete row %1?</source>
        <translation>Zeile %1 löschen?</translation>
    </message>
    <message>
        <location filename="../window/palette_editor.cpp" line="472"/>
        <source>Do you want to save this palette?</source>
        <translation>Möchten Sie diese Palette speichern?</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::ParameterFrame</name>
    <message>
        <location filename="../window/parameter_frame.cpp" line="83"/>
        <source>%1 Twelve letters A to Y, each a coefficient from -1.2 (A) to 1.2 (Y) in steps of 0.1</source>
        <translation>%1 Zwölf Buchstaben A bis Y, jeder ein Koeffizient von -1,2 (A) bis 1,2 (Y) in Schritten von 0,1</translation>
    </message>
    <message>
        <location filename="../window/parameter_frame.cpp" line="86"/>
        <source>%1 Type a number, or step it with the arrows or the up and down keys</source>
        <translation>%1 Eine Zahl eingeben oder sie mit den Pfeilen oder den Auf- und Ab-Tasten verändern</translation>
    </message>
    <message>
        <location filename="../window/parameter_frame.cpp" line="91"/>
        <source>Large values of this field make the draw take long</source>
        <translation>Große Werte in diesem Feld lassen die Zeichnung lange dauern</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::ParameterMapWindow</name>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="57"/>
        <location filename="../window/parameter_map_window.cpp" line="209"/>
        <source>periodic</source>
        <translation>periodisch</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="58"/>
        <location filename="../window/parameter_map_window.cpp" line="210"/>
        <source>chaotic</source>
        <translation>chaotisch</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="59"/>
        <location filename="../window/parameter_map_window.cpp" line="211"/>
        <source>unbounded</source>
        <translation>unbeschränkt</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="60"/>
        <source>refused by the draw</source>
        <translation>vom Zeichnen abgelehnt</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="63"/>
        <source>not measured</source>
        <translation>nicht gemessen</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="153"/>
        <source>Parameter Map</source>
        <translation>Parameterkarte</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="167"/>
        <source>from</source>
        <translation>von</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="167"/>
        <source>to</source>
        <translation>bis</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="181"/>
        <source>across:</source>
        <translation>waagrecht:</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="182"/>
        <source>up:</source>
        <translation>senkrecht:</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="183"/>
        <source>the value at the map&apos;s left edge</source>
        <translation>der Wert am linken Rand der Karte</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="184"/>
        <source>the value at the map&apos;s right edge</source>
        <translation>der Wert am rechten Rand der Karte</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="185"/>
        <source>the value at the map&apos;s bottom edge</source>
        <translation>der Wert am unteren Rand der Karte</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="186"/>
        <source>the value at the map&apos;s top edge</source>
        <translation>der Wert am oberen Rand der Karte</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="187"/>
        <source>the coefficient that varies from the left edge to the right</source>
        <translation>der Koeffizient, der sich vom linken zum rechten Rand ändert</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="188"/>
        <source>the coefficient that varies from the bottom edge to the top</source>
        <translation>der Koeffizient, der sich vom unteren zum oberen Rand ändert</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="189"/>
        <source>cells:</source>
        <translation>Zellen:</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="195"/>
        <source> a side</source>
        <translation> je Seite</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="196"/>
        <source>how many points across and up the map measures</source>
        <translation>wie viele Punkte die Karte waagrecht und senkrecht misst</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="198"/>
        <source>Map</source>
        <translation>Kartieren</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="200"/>
        <source>map the main window&apos;s configuration over these ranges</source>
        <translation>die Konfiguration des Hauptfensters über diese Bereiche kartieren</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="215"/>
        <source>Deeper colours: a larger exponent, or a more negative one.</source>
        <translation>Kräftigere Farben: ein größerer oder ein stärker negativer Exponent.</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="240"/>
        <location filename="../window/parameter_map_window.cpp" line="242"/>
        <source>Parameter Map...</source>
        <translation>Parameterkarte...</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="338"/>
        <source>%1 cannot be mapped: it has no model of its orbit or fewer than two coefficients.</source>
        <translation>%1 kann nicht kartiert werden: es hat kein Modell seiner Bahn oder weniger als zwei Koeffizienten.</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="353"/>
        <source>Each range needs two different numbers.</source>
        <translation>Jeder Bereich braucht zwei verschiedene Zahlen.</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="365"/>
        <source>Mapping %1 over %2 and %3...</source>
        <translation>Kartiere %1 über %2 und %3...</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="397"/>
        <source>%1 points mapped in %2 s. Click one to draw it in the main window.</source>
        <translation>%1 Punkte in %2 s kartiert. Zum Zeichnen im Hauptfenster einen anklicken.</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="405"/>
        <source>Mapping: pass %1 of %2 shown...</source>
        <translation>Kartierung: Durchgang %1 von %2 gezeigt...</translation>
    </message>
    <message>
        <location filename="../window/parameter_map_window.cpp" line="418"/>
        <source>: not measured yet</source>
        <translation>: noch nicht gemessen</translation>
    </message>
</context>
<context>
    <name>kaleidra::gui::SpinButtonPair</name>
    <message>
        <location filename="../widgets/spin_button.cpp" line="215"/>
        <source>step buttons</source>
        <translation>Schrittknöpfe</translation>
    </message>
    <message>
        <location filename="../widgets/spin_button.cpp" line="216"/>
        <source>Step the value beside them up or down</source>
        <translation>Den Wert daneben erhöhen oder verringern</translation>
    </message>
    <message>
        <location filename="../widgets/spin_button.cpp" line="217"/>
        <source>step up</source>
        <translation>erhöhen</translation>
    </message>
    <message>
        <location filename="../widgets/spin_button.cpp" line="218"/>
        <source>Step the value up; hold to repeat</source>
        <translation>Den Wert erhöhen; gedrückt halten zum Wiederholen</translation>
    </message>
    <message>
        <location filename="../widgets/spin_button.cpp" line="219"/>
        <source>step down</source>
        <translation>verringern</translation>
    </message>
    <message>
        <location filename="../widgets/spin_button.cpp" line="220"/>
        <source>Step the value down; hold to repeat</source>
        <translation>Den Wert verringern; gedrückt halten zum Wiederholen</translation>
    </message>
</context>
<context>
    <name>procedure</name>
    <message>
        <location filename="core_texts.cpp" line="43"/>
        <source>Simple Orbits</source>
        <translation>Einfache Bahnen</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="44"/>
        <source>KAM Torus</source>
        <translation>KAM-Torus</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="45"/>
        <source>two lobe</source>
        <translation>zwei Flügel</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="46"/>
        <source>three lobe</source>
        <translation>drei Flügel</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="47"/>
        <source>four lobe</source>
        <translation>vier Flügel</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="48"/>
        <source>one lobe</source>
        <translation>ein Flügel</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="49"/>
        <source>original</source>
        <translation>Original</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="50"/>
        <source>mutation alpha</source>
        <translation>Mutation alpha</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="51"/>
        <source>mutation beta</source>
        <translation>Mutation beta</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="52"/>
        <source>mutation gamma</source>
        <translation>Mutation gamma</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="53"/>
        <source>Icons</source>
        <translation>Icons</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="54"/>
        <source>Classic Maps</source>
        <translation>Klassische Abbildungen</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="55"/>
        <source>Sprott quadratic</source>
        <translation>Sprott quadratisch</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="56"/>
        <source>Classic Flows</source>
        <translation>Klassische Flüsse</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="61"/>
        <source>exponent =</source>
        <translation>Exponent =</translation>
    </message>
    <message>
        <location filename="core_texts.cpp" line="62"/>
        <source>degree =</source>
        <translation>Grad =</translation>
    </message>
</context>
</TS>
