<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 does not exist as a movie file!</source>
        <translation>%1 gibt es nicht als Filmdatei!</translation>
    </message>
    <message>
        <source>%1 is a subtitle file: name its movie with it.</source>
        <translation>%1 ist eine Untertiteldatei: Nennen Sie ihren Film mit ihr.</translation>
    </message>
    <message>
        <source>%1 is left out: each movie takes one subtitle file.</source>
        <translation>%1 bleibt außen vor: Jeder Film nimmt eine Untertiteldatei.</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... und %1 weitere</translation>
    </message>
    <message>
        <source>These %1 files do not exist as movie files:
%2</source>
        <translation>Diese %1 Dateien gibt es nicht als Filmdateien:
%2</translation>
    </message>
    <message>
        <source>These %1 are subtitle files: name their movies with them.
%2</source>
        <translation>Diese %1 sind Untertiteldateien: Nennen Sie ihre Filme mit ihnen.
%2</translation>
    </message>
    <message>
        <source>These %1 subtitle files are left out: each movie takes one subtitle file.
%2</source>
        <translation>Diese %1 Untertiteldateien bleiben außen vor: Jeder Film nimmt eine Untertiteldatei.
%2</translation>
    </message>
</context>
<context>
    <name>ConvertFrameNumber</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>FrameRateMismatch</name>
    <message>
        <source>The subtitles run on %1 s past the end of the movie, as subtitles counted at %2 frames a second do on a movie of %3. Convert them to the movie&apos;s frame rate?</source>
        <translation>Die Untertitel laufen %1 s über das Ende des Films hinaus, wie Untertitel, die mit %2 Bildern pro Sekunde gezählt wurden, auf einem Film mit %3. In die Bildrate des Films umrechnen?</translation>
    </message>
</context>
<context>
    <name>GoToTimeBox</name>
    <message>
        <source>Zarvio - Go to time</source>
        <translation>Zarvio - Zu Zeitpunkt springen</translation>
    </message>
    <message>
        <source>Time (1:23:45, 83:45 or seconds):</source>
        <translation>Zeit (1:23:45, 83:45 oder Sekunden):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time. Type it as 1:23:45, 83:45 or 5025 (seconds).</source>
        <translation>„%1“ ist keine Zeit. Geben Sie sie als 1:23:45, 83:45 oder 5025 (Sekunden) ein.</translation>
    </message>
</context>
<context>
    <name>InOutError</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Zugriff auf die Datei verweigert</translation>
    </message>
</context>
<context>
    <name>MovieChapters</name>
    <message>
        <source>Chapter %1/%2</source>
        <translation>Kapitel %1/%2</translation>
    </message>
    <message>
        <source>Chapter %1/%2: %3</source>
        <translation>Kapitel %1/%2: %3</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
</context>
<context>
    <name>MovieLayouts</name>
    <message>
        <source>There is no movie to show fullscreen: open a movie first</source>
        <translation>Es gibt keinen Film für den Vollbildmodus: Öffnen Sie zuerst einen Film</translation>
    </message>
    <message>
        <source>I cannot go fullscreen when there is no movie loaded.</source>
        <translation>Ohne geladenen Film kann ich nicht in den Vollbildmodus wechseln.</translation>
    </message>
</context>
<context>
    <name>MovieOperations</name>
    <message>
        <source>Zarvio - Open movie...</source>
        <translation>Zarvio - Film öffnen...</translation>
    </message>
    <message>
        <source>Zarvio - Open subtitle...</source>
        <translation>Zarvio - Untertitel öffnen...</translation>
    </message>
    <message>
        <source>%1 does not exist as a movie file!</source>
        <translation>%1 gibt es nicht als Filmdatei!</translation>
    </message>
    <message>
        <source>There is no movie for these subtitles: open a movie first.</source>
        <translation>Es gibt keinen Film zu diesen Untertiteln: Öffnen Sie zuerst einen Film.</translation>
    </message>
    <message>
        <source>%1 is a subtitle file, not a movie</source>
        <translation>%1 ist eine Untertiteldatei, kein Film</translation>
    </message>
    <message>
        <source>Zarvio - %1</source>
        <translation>Zarvio - %1</translation>
    </message>
    <message>
        <source>%1 has no picture that can be shown.</source>
        <translation>%1 hat kein Bild, das sich zeigen lässt.</translation>
    </message>
</context>
<context>
    <name>MovieScreenshots</name>
    <message>
        <source>No picture to save</source>
        <translation>Kein Bild zum Speichern</translation>
    </message>
    <message>
        <source>The screenshot was not saved: the folder %1 cannot be written to</source>
        <translation>Das Bildschirmfoto wurde nicht gespeichert: In den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Screenshot saved: %1</source>
        <translation>Bildschirmfoto gespeichert: %1</translation>
    </message>
    <message>
        <source>The screenshot was not saved in %1: it could not be written, perhaps for want of room on the disk</source>
        <translation>Das Bildschirmfoto wurde nicht in %1 gespeichert: Es konnte nicht geschrieben werden, vielleicht ist der Datenträger voll</translation>
    </message>
</context>
<context>
    <name>MovieSpeech</name>
    <message>
        <source>The voice detector cannot be started</source>
        <translation>Die Spracherkennung lässt sich nicht starten</translation>
    </message>
    <message>
        <source>The movie cannot be read</source>
        <translation>Der Film lässt sich nicht lesen</translation>
    </message>
    <message>
        <source>The movie has no sound track</source>
        <translation>Der Film hat keine Tonspur</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be decoded</source>
        <translation>Der Ton des Films lässt sich nicht dekodieren</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be converted</source>
        <translation>Der Ton des Films lässt sich nicht umwandeln</translation>
    </message>
    <message>
        <source>The movie&apos;s sound is empty</source>
        <translation>Der Ton des Films ist leer</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be read: the file ends early</source>
        <translation>Der Ton des Films kann nicht gelesen werden: Die Datei endet zu früh</translation>
    </message>
</context>
<context>
    <name>MovieTracks</name>
    <message>
        <source>Track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source> (pictures)</source>
        <translation> (Bilder)</translation>
    </message>
    <message>
        <source>This subtitle track is pictures: Zarvio shows text subtitles only.</source>
        <translation>Diese Untertitelspur besteht aus Bildern: Zarvio zeigt nur Textuntertitel.</translation>
    </message>
    <message>
        <source> (in movie)</source>
        <translation> (im Film)</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Datei: %1</translation>
    </message>
</context>
<context>
    <name>OpenDialog</name>
    <message>
        <source>Movie files</source>
        <translation>Filmdateien</translation>
    </message>
    <message>
        <source>Sound files</source>
        <translation>Tondateien</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
</context>
<context>
    <name>PanelMixer</name>
    <message>
        <source>zarvio: no sound server; the volume control is off until one starts.
</source>
        <translation>zarvio: kein Soundserver; die Lautstärkeregelung ist aus, bis einer startet.
</translation>
    </message>
</context>
<context>
    <name>PlaceKeeper</name>
    <message>
        <source>Continued at %1 — Home: from the start</source>
        <translation>Fortgesetzt bei %1 — Pos1: von Anfang an</translation>
    </message>
</context>
<context>
    <name>PlaybackLoop</name>
    <message>
        <source>%1 (frame %2)</source>
        <translation>%1 (Bild %2)</translation>
    </message>
    <message>
        <source>Loop start A: %1</source>
        <translation>Schleifenanfang A: %1</translation>
    </message>
    <message>
        <source>Loop end B must be another frame than A</source>
        <translation>Das Schleifenende B muss ein anderes Bild als A sein</translation>
    </message>
    <message>
        <source>Loop A-B: %1 to %2</source>
        <translation>Schleife A-B: %1 bis %2</translation>
    </message>
    <message>
        <source>Loop off</source>
        <translation>Schleife aus</translation>
    </message>
    <message>
        <source>Loop off: the movie left it</source>
        <translation>Schleife aus: Der Film hat sie verlassen</translation>
    </message>
    <message>
        <source>Loop: set start A here	L</source>
        <translation>Schleife: Anfang A hier setzen	L</translation>
    </message>
    <message>
        <source>Loop: set end B here	L</source>
        <translation>Schleife: Ende B hier setzen	L</translation>
    </message>
    <message>
        <source>Loop A-B: end it	L</source>
        <translation>Schleife A-B: beenden	L</translation>
    </message>
</context>
<context>
    <name>PlaybackNotes</name>
    <message>
        <source>Speed %1</source>
        <translation>Geschwindigkeit %1</translation>
    </message>
    <message>
        <source>Sound delay %1 ms</source>
        <translation>Tonverzögerung %1 ms</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Ton aus</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Deinterlacing on</source>
        <translation>Deinterlacing ein</translation>
    </message>
    <message>
        <source>Deinterlacing off</source>
        <translation>Deinterlacing aus</translation>
    </message>
</context>
<context>
    <name>PositionSlider</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>SubtitleEngine</name>
    <message>
        <source>%1 has a line longer than 1 MiB, which Zarvio skips.</source>
        <translation>%1 hat eine Zeile, die länger als 1 MiB ist; Zarvio überspringt sie.</translation>
    </message>
    <message>
        <source>%1 is not a subtitle file Zarvio can read.</source>
        <translation>%1 ist keine Untertiteldatei, die Zarvio lesen kann.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 ist keine reguläre Datei.</translation>
    </message>
    <message>
        <source>%1 does not exist as a subtitle file!</source>
        <translation>%1 gibt es nicht als Untertiteldatei!</translation>
    </message>
    <message>
        <source>%1 was deleted or moved away.</source>
        <translation>%1 wurde gelöscht oder verschoben.</translation>
    </message>
    <message>
        <source>%1 was replaced by a folder.</source>
        <translation>%1 wurde durch einen Ordner ersetzt.</translation>
    </message>
    <message>
        <source>%1 was replaced by something that is not a file.</source>
        <translation>%1 wurde durch etwas ersetzt, das keine Datei ist.</translation>
    </message>
    <message>
        <source>%1 can no longer be read: access to it is denied.</source>
        <translation>%1 kann nicht mehr gelesen werden: Der Zugriff wird verweigert.</translation>
    </message>
    <message>
        <source>%1 can no longer be read: %2</source>
        <translation>%1 kann nicht mehr gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>SubtitleFitting</name>
    <message>
        <source>fitting to speech... %1%</source>
        <translation>an Sprache anpassen... %1%</translation>
    </message>
    <message>
        <source>Subtitles on time</source>
        <translation>Untertitel pünktlich</translation>
    </message>
    <message>
        <source>Subtitles %1 s later</source>
        <translation>Untertitel %1 s später</translation>
    </message>
    <message>
        <source>Subtitles %1 s earlier</source>
        <translation>Untertitel %1 s früher</translation>
    </message>
    <message>
        <source>, timing stretched by %1%</source>
        <translation>, Zeiten um %1% gestreckt</translation>
    </message>
    <message>
        <source>The subtitles keep their own timing again.</source>
        <translation>Die Untertitel haben wieder ihre eigenen Zeiten.</translation>
    </message>
    <message>
        <source>There are no subtitles to fit: open a movie and its subtitle file first.</source>
        <translation>Es gibt keine Untertitel zum Anpassen: Öffnen Sie zuerst einen Film und seine Untertiteldatei.</translation>
    </message>
    <message>
        <source>The subtitles cannot be fitted: %1</source>
        <translation>Die Untertitel lassen sich nicht anpassen: %1</translation>
    </message>
    <message>
        <source>Zarvio hears nobody speak in this movie: the subtitles keep their timing.</source>
        <translation>Zarvio hört in diesem Film niemanden sprechen: Die Untertitel behalten ihre Zeiten.</translation>
    </message>
    <message>
        <source>%1 has no subtitles to fit.</source>
        <translation>%1 hat keine Untertitel zum Anpassen.</translation>
    </message>
    <message>
        <source>%1 does not fit this movie&apos;s speech: its timing stays as it is.</source>
        <translation>%1 passt nicht zur Sprache dieses Films: Die Zeiten bleiben, wie sie sind.</translation>
    </message>
    <message>
        <source>There are no fitted subtitles to save: fit the subtitles to the movie&apos;s speech first.</source>
        <translation>Es gibt keine angepassten Untertitel zum Speichern: Passen Sie die Untertitel zuerst an die Sprache des Films an.</translation>
    </message>
    <message>
        <source>Save fitted subtitles as</source>
        <translation>Angepasste Untertitel speichern unter</translation>
    </message>
    <message>
        <source>Subtitle files</source>
        <translation>Untertiteldateien</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which already exists. Replace it?</source>
        <translation>%1 ist ein Verweis auf %2; diese Datei gibt es bereits. Ersetzen?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist. Write the subtitles there?</source>
        <translation>%1 ist ein Verweis auf %2; diese Datei gibt es nicht. Die Untertitel dort speichern?</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 existiert bereits. Ersetzen?</translation>
    </message>
    <message>
        <source>%1 is saved in UTF-8: some of its characters have no place in %2.</source>
        <translation>%1 wird in UTF-8 gespeichert: Einige Zeichen darin gibt es in %2 nicht.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Drag window here...</source>
        <translation>Fenster hier ziehen...</translation>
    </message>
    <message>
        <source>Click to enter player</source>
        <translation>Klicken, um den Player zu öffnen</translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation>Abspielen (Leertaste)</translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation>Pause (Leertaste)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Open DivX movie and subtitle (O)</source>
        <translation>DivX-Film und Untertitel öffnen (O)</translation>
    </message>
    <message>
        <source>Fullscreen / Windowed mode (F)</source>
        <translation>Vollbild / Fenster (F)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Quit (Q)</source>
        <translation>Beenden (Q)</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 Pixel</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>kein Bild</translation>
    </message>
    <message numerus="yes">
        <source>%n frames</source>
        <translation>
            <numerusform>%n Bild</numerusform>
            <numerusform>%n Bilder</numerusform>
        </translation>
    </message>
    <message>
        <source>Sound track: %1</source>
        <translation>Tonspur: %1</translation>
    </message>
    <message>
        <source>I cannot hide myself when there is no movie loaded.</source>
        <translation>Ohne geladenen Film kann ich mich nicht ausblenden.</translation>
    </message>
    <message>
        <source>movie player</source>
        <translation>Filmabspieler</translation>
    </message>
    <message>
        <source>Playback speed: %1</source>
        <translation>Wiedergabegeschwindigkeit: %1</translation>
    </message>
    <message>
        <source>Enter the player</source>
        <translation>Den Player öffnen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop (X)</source>
        <translation>Stopp (X)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Hide player (H)</source>
        <translation>Player ausblenden (H)</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Info (I)</source>
        <translation>Info (I)</translation>
    </message>
    <message>
        <source>Options (C)</source>
        <translation>Optionen (C)</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Movie window</source>
        <translation>Filmfenster</translation>
    </message>
    <message>
        <source>16:9 (or default)</source>
        <translation>16:9 (oder Standard)</translation>
    </message>
    <message>
        <source>4:3 (Pan and Scan)</source>
        <translation>4:3 (Bildausschnitt)</translation>
    </message>
    <message>
        <source>Options only available in fullscreen mode</source>
        <translation>Optionen nur im Vollbildmodus verfügbar</translation>
    </message>
    <message>
        <source>Next movie	Page Down</source>
        <translation>Nächster Film	Bild ab</translation>
    </message>
    <message>
        <source>Previous movie	Page Up</source>
        <translation>Vorheriger Film	Bild auf</translation>
    </message>
    <message>
        <source>Sound track</source>
        <translation>Tonspur</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Fit subtitles to speech	Y</source>
        <translation>Untertitel an Sprache anpassen	Y</translation>
    </message>
    <message>
        <source>Save fitted subtitles as...</source>
        <translation>Angepasste Untertitel speichern unter...</translation>
    </message>
    <message>
        <source>Go to time...	Ctrl+T</source>
        <translation>Zu Zeitpunkt springen...	Strg+T</translation>
    </message>
    <message>
        <source>Save screenshot	Shift+S</source>
        <translation>Bildschirmfoto speichern	Umschalt+S</translation>
    </message>
    <message>
        <source>Deinterlace	D</source>
        <translation>Deinterlacing	D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Faster	]</source>
        <translation>Schneller	]</translation>
    </message>
    <message>
        <source>Slower	[</source>
        <translation>Langsamer	[</translation>
    </message>
    <message>
        <source>Normal speed	Backspace</source>
        <translation>Normale Geschwindigkeit	Rücktaste</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Mute	M</source>
        <translation>Stumm	M</translation>
    </message>
    <message>
        <source>Sound later	Ctrl++</source>
        <translation>Ton später	Strg++</translation>
    </message>
    <message>
        <source>Sound earlier	Ctrl+-</source>
        <translation>Ton früher	Strg+-</translation>
    </message>
    <message>
        <source>Speed (%1)</source>
        <translation>Geschwindigkeit (%1)</translation>
    </message>
    <message>
        <source>Sound (%1 ms later)</source>
        <translation>Ton (%1 ms später)</translation>
    </message>
    <message>
        <source>Sound (%1 ms earlier)</source>
        <translation>Ton (%1 ms früher)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Clear recent</source>
        <translation>Liste leeren</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Zarvio by the Zarvio developers - a movie player with subtitle support V</source>
        <translation>Zarvio von den Zarvio-Entwicklern - ein Filmplayer mit Untertitelunterstützung V</translation>
    </message>
    <message>
        <source>This player is based on libmpv, which plays whatever ffmpeg can decode: no codec packs needed. It plays your</source>
        <translation>Dieser Player beruht auf libmpv, das alles abspielt, was ffmpeg dekodieren kann: keine Codec-Pakete nötig. Er spielt Ihre</translation>
    </message>
    <message>
        <source>favourite movies and has support for subtitles. The subtitle file can be extracted from the DVD VOB files with</source>
        <translation>Lieblingsfilme und unterstützt Untertitel. Die Untertiteldatei lässt sich aus den VOB-Dateien der DVD mit</translation>
    </message>
    <message>
        <source>numerous extractors, available on the internet.</source>
        <translation>zahlreichen Extraktoren aus dem Internet gewinnen.</translation>
    </message>
    <message>
        <source>command-line support : zarvio &lt;moviesize&gt; &lt;moviefile&gt; &lt;subtitlefile&gt;</source>
        <translation>Befehlszeile: zarvio &lt;moviesize&gt; &lt;moviefile&gt; &lt;subtitlefile&gt;</translation>
    </message>
    <message>
        <source>(zarvio fullscreen/windowed ~/Videos/movie.avi ~/Videos/movie.sub)</source>
        <translation>(zarvio fullscreen/windowed ~/Videos/film.avi ~/Videos/film.sub)</translation>
    </message>
    <message>
        <source>What&apos;s new or fixed in this version:</source>
        <translation>Neu oder behoben in dieser Version:</translation>
    </message>
    <message>
        <source>- Totally re-designed interface!!! Since it&apos;s my own design, it gives me a lot more flexibility when it</source>
        <translation>- Völlig neu gestaltete Oberfläche!!! Da es mein eigener Entwurf ist, habe ich viel mehr Freiheit, wenn es</translation>
    </message>
    <message>
        <source>  comes to adding all sorts of controls and stuff... Furthermore, it doesn&apos;t give me any future problems</source>
        <translation>  darum geht, allerlei Bedienelemente und so hinzuzufügen... Außerdem macht er mir künftig keine Probleme</translation>
    </message>
    <message>
        <source>  regarding copyrights.</source>
        <translation>  mit Urheberrechten.</translation>
    </message>
    <message>
        <source>Things to do when begged for:</source>
        <translation>Zu tun, wenn jemand darum bittet:</translation>
    </message>
    <message>
        <source>- Multi-format subtitle support.</source>
        <translation>- Untertitel in mehreren Formaten.</translation>
    </message>
    <message>
        <source>The Zarvio developers, 2026</source>
        <translation>Die Zarvio-Entwickler, 2026</translation>
    </message>
    <message>
        <source>About Zarvio</source>
        <translation>Über Zarvio</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Comments and questions: the manual page (man zarvio) and the README in %1</source>
        <translation>Anmerkungen und Fragen: die Handbuchseite (man zarvio) und das README in %1</translation>
    </message>
    <message>
        <source>Comments, questions and bug reports are welcome at %1</source>
        <translation>Anmerkungen, Fragen und Fehlerberichte sind willkommen unter %1</translation>
    </message>
    <message>
        <source>Subtitle files: beside the movie, under its name, or from subtitle sites on the internet.</source>
        <translation>Untertiteldateien: neben dem Film unter seinem Namen oder von Untertitelseiten im Internet.</translation>
    </message>
    <message>
        <source>More information and subtitle files: %1</source>
        <translation>Mehr Informationen und Untertiteldateien: %1</translation>
    </message>
    <message>
        <source>Zarvio is proprietary software: all rights reserved by the Zarvio developers.</source>
        <translation>Zarvio ist proprietäre Software: alle Rechte vorbehalten durch die Zarvio-Entwickler.</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Zarvio options</source>
        <translation>Zarvio-Optionen</translation>
    </message>
    <message>
        <source>Enable subtitles</source>
        <translation>Untertitel an</translation>
    </message>
    <message>
        <source>Subtitle delay</source>
        <translation>Verzögerung</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Moviesize</source>
        <translation>Filmgröße</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodierung</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Fit to speech</source>
        <translation>An Sprache anpassen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Gives the subtitles their own timing again (Y)</source>
        <translation>Gibt den Untertiteln wieder ihr eigenes Timing (Y)</translation>
    </message>
    <message>
        <source>Fits the subtitles to the movie&apos;s speech (Y)</source>
        <translation>Passt die Untertitel an die Sprache des Films an (Y)</translation>
    </message>
    <message>
        <source>Sound delay</source>
        <translation>Tonverzögerung</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Later than the picture; negative: earlier (Ctrl+plus, Ctrl+minus)</source>
        <translation>Später als das Bild; negativ: früher (Strg+Plus, Strg+Minus)</translation>
    </message>
    <message>
        <source>Subtitle language</source>
        <translation>Untertitelsprache</translation>
    </message>
    <message>
        <source>From the system</source>
        <translation>Vom System</translation>
    </message>
    <message>
        <source>Subtitle files found with a movie are taken in this language first</source>
        <translation>Mit einem Film gefundene Untertiteldateien werden zuerst in dieser Sprache genommen</translation>
    </message>
    <message>
        <source>Continue where I left off</source>
        <translation>Dort weitermachen, wo ich aufgehört habe</translation>
    </message>
</context>
<context>
    <name>TMediaPlayer</name>
    <message>
        <source>No MCI device open</source>
        <translation>Kein MCI-Gerät geöffnet</translation>
    </message>
    <message>
        <source>The specified file was not found. Make sure the path and file name are correct.</source>
        <translation>Die angegebene Datei wurde nicht gefunden. Prüfen Sie, ob Pfad und Dateiname stimmen.</translation>
    </message>
    <message>
        <source>The specified file cannot be read. Make sure it is a file you may open.</source>
        <translation>Die angegebene Datei lässt sich nicht lesen. Prüfen Sie, ob Sie sie öffnen dürfen.</translation>
    </message>
    <message>
        <source>The movie engine cannot be started.</source>
        <translation>Die Film-Engine lässt sich nicht starten.</translation>
    </message>
    <message>
        <source>The movie engine refused the option %1=%2: %3</source>
        <translation>Die Film-Engine lehnte die Option %1=%2 ab: %3</translation>
    </message>
    <message>
        <source>The movie engine failed (%1): %2</source>
        <translation>Die Film-Engine ist gescheitert (%1): %2</translation>
    </message>
    <message>
        <source>The movie stopped: %1</source>
        <translation>Der Film hat angehalten: %1</translation>
    </message>
    <message>
        <source>The movie engine could not carry out a request: %1</source>
        <translation>Die Film-Engine konnte eine Anfrage nicht ausführen: %1</translation>
    </message>
    <message>
        <source>The movie engine refused to tell the subtitle text: %1</source>
        <translation>Die Film-Engine verweigerte den Untertiteltext: %1</translation>
    </message>
    <message>
        <source>%1 did not open within %2 seconds: it may be damaged</source>
        <translation>%1 öffnete sich nicht innerhalb von %2 Sekunden: Die Datei ist vielleicht beschädigt</translation>
    </message>
    <message>
        <source>%1 has no sound or picture Zarvio can play</source>
        <translation>%1 hat weder Ton noch Bild, die Zarvio abspielen kann</translation>
    </message>
    <message>
        <source>%1 cannot be read: it may be damaged or cut short</source>
        <translation>%1 lässt sich nicht lesen: Die Datei ist vielleicht beschädigt oder unvollständig</translation>
    </message>
    <message>
        <source>%1 cannot be played: the movie engine says &quot;%2&quot;</source>
        <translation>%1 lässt sich nicht abspielen: Die Film-Engine sagt „%2“</translation>
    </message>
    <message>
        <source>The movie engine refused the request %1: %2</source>
        <translation>Die Film-Engine lehnte die Anfrage %1 ab: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>%1 lässt sich nicht abspielen: %2</translation>
    </message>
    <message>
        <source>%1 is a list of other files, not a movie</source>
        <translation>%1 ist eine Liste anderer Dateien, kein Film</translation>
    </message>
    <message>
        <source>%1 is a network description, not a movie</source>
        <translation>%1 ist eine Netzwerkbeschreibung, kein Film</translation>
    </message>
</context>
<context>
    <name>TMidiMixer</name>
    <message>
        <source>Can&apos;t find audio output mixer line for %1</source>
        <translation>Keine Audioausgangsleitung des Mischers für %1 gefunden</translation>
    </message>
    <message>
        <source>Can&apos;t find MIDI output source line for %1</source>
        <translation>Keine MIDI-Quellleitung für %1 gefunden</translation>
    </message>
</context>
<context>
    <name>TextEncoding</name>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation>Unicode (UTF-8)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16 little endian)</source>
        <translation>Unicode (UTF-16 Little Endian)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16 big endian)</source>
        <translation>Unicode (UTF-16 Big Endian)</translation>
    </message>
    <message>
        <source>Windows-1250 (Central European)</source>
        <translation>Windows-1250 (Mitteleuropäisch)</translation>
    </message>
    <message>
        <source>Windows-1251 (Cyrillic)</source>
        <translation>Windows-1251 (Kyrillisch)</translation>
    </message>
    <message>
        <source>Windows-1252 (Western)</source>
        <translation>Windows-1252 (Westeuropäisch)</translation>
    </message>
    <message>
        <source>Windows-1253 (Greek)</source>
        <translation>Windows-1253 (Griechisch)</translation>
    </message>
    <message>
        <source>Windows-1254 (Turkish)</source>
        <translation>Windows-1254 (Türkisch)</translation>
    </message>
    <message>
        <source>Windows-1255 (Hebrew)</source>
        <translation>Windows-1255 (Hebräisch)</translation>
    </message>
    <message>
        <source>Windows-1256 (Arabic)</source>
        <translation>Windows-1256 (Arabisch)</translation>
    </message>
    <message>
        <source>Windows-1257 (Baltic)</source>
        <translation>Windows-1257 (Baltisch)</translation>
    </message>
    <message>
        <source>Windows-1258 (Vietnamese)</source>
        <translation>Windows-1258 (Vietnamesisch)</translation>
    </message>
    <message>
        <source>ISO-8859-1 (Western)</source>
        <translation>ISO-8859-1 (Westeuropäisch)</translation>
    </message>
    <message>
        <source>ISO-8859-2 (Central European)</source>
        <translation>ISO-8859-2 (Mitteleuropäisch)</translation>
    </message>
    <message>
        <source>ISO-8859-5 (Cyrillic)</source>
        <translation>ISO-8859-5 (Kyrillisch)</translation>
    </message>
    <message>
        <source>ISO-8859-7 (Greek)</source>
        <translation>ISO-8859-7 (Griechisch)</translation>
    </message>
    <message>
        <source>ISO-8859-9 (Turkish)</source>
        <translation>ISO-8859-9 (Türkisch)</translation>
    </message>
    <message>
        <source>ISO-8859-15 (Western)</source>
        <translation>ISO-8859-15 (Westeuropäisch)</translation>
    </message>
    <message>
        <source>KOI8-R (Russian)</source>
        <translation>KOI8-R (Russisch)</translation>
    </message>
    <message>
        <source>KOI8-U (Ukrainian)</source>
        <translation>KOI8-U (Ukrainisch)</translation>
    </message>
    <message>
        <source>CP866 (Cyrillic, DOS)</source>
        <translation>CP866 (Kyrillisch, DOS)</translation>
    </message>
    <message>
        <source>Shift JIS (Japanese)</source>
        <translation>Shift JIS (Japanisch)</translation>
    </message>
    <message>
        <source>EUC-JP (Japanese)</source>
        <translation>EUC-JP (Japanisch)</translation>
    </message>
    <message>
        <source>GB18030 (Simplified Chinese)</source>
        <translation>GB18030 (Chinesisch, vereinfacht)</translation>
    </message>
    <message>
        <source>Big5 (Traditional Chinese)</source>
        <translation>Big5 (Chinesisch, traditionell)</translation>
    </message>
    <message>
        <source>CP949 (Korean)</source>
        <translation>CP949 (Koreanisch)</translation>
    </message>
    <message>
        <source>TIS-620 (Thai)</source>
        <translation>TIS-620 (Thailändisch)</translation>
    </message>
</context>
<context>
    <name>Usage</name>
    <message>
        <source>zarvio: unknown option %1</source>
        <translation>zarvio: unbekannte Option %1</translation>
    </message>
    <message>
        <source>Usage: zarvio [--new-window] [--stats] [--picture=auto|software|opengl]
              [&lt;moviesize&gt;] [&lt;moviefile&gt;] [&lt;subtitlefile&gt;]
       zarvio [--new-window] [--stats] [--picture=auto|software|opengl] &lt;file&gt;...
       zarvio --help | -h | --version

Zarvio plays a movie with the subtitles of a frame-based subtitle file in a black band
under the picture, windowed or fullscreen, driven from a small control panel.

  moviesize     fullscreen shows the movie fullscreen, the picture scaled to the
                screen&apos;s width (16:9 letterbox); anything else, such as windowed,
                shows it in a window at its own size.
  moviefile     the movie to play.
  subtitlefile  its subtitle file.

All three are optional: with none, click the cover of the control panel to open it,
then the eject button to choose a movie and a subtitle file. A path with blanks must
be quoted.

The second form, what a file manager runs, takes movies and subtitle files in any
order, when the first names an existing file. A subtitle file, known by its extension
or its text, goes with the movie of its name, else with the movie named before it; a
movie without one takes the subtitle file of its name beside it. The movies play one
after the other, windowed. Page Down and Page Up play the next and the previous one;
for a movie alone, they step through the movies of its folder.

While Zarvio runs on the desktop, a new start with files opens them in the running
player.

  --new-window  play in a player of its own, not in the one that runs
  --stats       print at exit the frames drawn and dropped and the CPU time used
  --picture=auto|software|opengl
                what draws the pictures: a graphics processor through OpenGL, or
                the processor alone; auto, the default, takes OpenGL where a
                graphics processor draws it
  -h, --help    print this text and exit
  --version     print the program&apos;s version and exit

Keys: see the KEYS section of the manual page, zarvio(1).
</source>
        <translation>Aufruf: zarvio [--new-window] [--stats] [--picture=auto|software|opengl]
               [&lt;moviesize&gt;] [&lt;moviefile&gt;] [&lt;subtitlefile&gt;]
        zarvio [--new-window] [--stats] [--picture=auto|software|opengl] &lt;Datei&gt;...
        zarvio --help | -h | --version

Zarvio spielt einen Film mit den Untertiteln einer bildbasierten Untertiteldatei in
einem schwarzen Band unter dem Bild, im Fenster oder als Vollbild, gesteuert von einem
kleinen Bedienfeld.

  moviesize     fullscreen zeigt den Film als Vollbild, das Bild auf die Breite des
                Bildschirms skaliert (16:9-Letterbox); alles andere, etwa windowed,
                zeigt ihn in einem Fenster in seiner eigenen Größe.
  moviefile     der abzuspielende Film.
  subtitlefile  seine Untertiteldatei.

Alle drei sind optional: Ohne sie klicken Sie auf das Cover des Bedienfelds, um es zu
öffnen, dann auf die Auswurftaste, um einen Film und eine Untertiteldatei zu wählen.
Ein Pfad mit Leerzeichen muss in Anführungszeichen stehen.

Die zweite Form, die ein Dateimanager aufruft, nimmt Filme und Untertiteldateien in
beliebiger Reihenfolge, wenn das erste Argument eine vorhandene Datei ist. Eine
Untertiteldatei, erkannt an ihrer Endung oder ihrem Text, gehört zum Film ihres Namens,
sonst zum Film davor; ein Film ohne eine nimmt die Untertiteldatei seines Namens
daneben. Die Filme laufen nacheinander, im Fenster. Bild ab und Bild auf spielen den
nächsten und den vorherigen; bei einem einzelnen Film gehen sie durch die Filme
seines Ordners.

Läuft Zarvio schon auf dem Desktop, öffnet ein neuer Start mit Dateien sie im
laufenden Player.

  --new-window  in einem eigenen Player spielen, nicht im laufenden
  --stats       beim Beenden die gezeigten und verworfenen Bilder und die CPU-Zeit ausgeben
  --picture=auto|software|opengl
                was die Bilder zeichnet: ein Grafikprozessor über OpenGL oder
                der Prozessor allein; auto, die Vorgabe, nimmt OpenGL, wo ein
                Grafikprozessor es zeichnet
  -h, --help    diesen Text ausgeben und beenden
  --version     die Version des Programms ausgeben und beenden

Tasten: siehe den Abschnitt KEYS der Handbuchseite, zarvio(1).
</translation>
    </message>
    <message>
        <source>Among them:
  Right, Left   5 seconds on or back
  Ctrl+Right, Ctrl+Left
                a minute on or back
  Ctrl+T        go to a time: 1:23:45, 83:45 or 5025 (seconds)
  Home          back to the movie&apos;s start
  ] and [       play faster and slower; Backspace: at the movie&apos;s own speed
  Ctrl+plus and Ctrl+minus
                the sound 100 ms later or earlier than the picture
  M (or the desktop&apos;s mute key)
                Zarvio&apos;s sound off and on
  Page Down     the next chapter; after the last one, or without chapters,
                the next movie
  Page Up       the start of this chapter, or the one before within its
                first three seconds; there in the first one, or without
                chapters, the previous movie
  L             A-B loop: A at the frame shown, then B; a third time ends it
  Shift+S       save the picture shown as a PNG file in the Zarvio folder
                of your pictures
  D             deinterlacing off and on
  X             stop
  H             hide the control panel
  I, C          the about and the options window
</source>
        <translation>Darunter:
  Rechts, Links 5 Sekunden vor oder zurück
  Strg+Rechts, Strg+Links
                eine Minute vor oder zurück
  Strg+T        zu einer Zeit springen: 1:23:45, 83:45 oder 5025 (Sekunden)
  Pos1          zurück zum Anfang des Films
  ] und [       schneller und langsamer; Rücktaste: in der eigenen
                Geschwindigkeit des Films
  Strg+Plus und Strg+Minus
                der Ton 100 ms später oder früher als das Bild
  M (oder die Stummtaste des Desktops)
                Zarvios Ton aus und an
  Bild ab       das nächste Kapitel; nach dem letzten oder ohne Kapitel der
                nächste Film
  Bild auf      der Anfang dieses Kapitels, in seinen ersten drei Sekunden das
                vorige; dort im ersten oder ohne Kapitel der vorige Film
  L             A-B-Schleife: A beim gezeigten Bild, dann B; ein drittes Mal
                beendet sie
  Umschalt+S    das gezeigte Bild als PNG-Datei im Ordner Zarvio Ihres
                Bilderordners speichern
  D             Deinterlacing aus und an
  X             Stopp
  H             das Bedienfeld ausblenden
  I, C          das Info- und das Optionsfenster
</translation>
    </message>
</context>
<context>
    <name>VolumeSlider</name>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1 %</translation>
    </message>
</context>
</TS>
