<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL">
<context>
    <name>CommandLine</name>
    <message>
        <source>%1 does not exist as a movie file!</source>
        <translation>%1 nie istnieje jako plik filmu!</translation>
    </message>
    <message>
        <source>%1 is a subtitle file: name its movie with it.</source>
        <translation>%1 to plik napisów: podaj razem z nim jego film.</translation>
    </message>
    <message>
        <source>%1 is left out: each movie takes one subtitle file.</source>
        <translation>%1 pominięto: każdy film bierze jeden plik napisów.</translation>
    </message>
    <message>
        <source>... and %1 more</source>
        <translation>... i %1 więcej</translation>
    </message>
    <message>
        <source>These %1 files do not exist as movie files:
%2</source>
        <translation>Te pliki (%1) nie istnieją jako pliki filmów:
%2</translation>
    </message>
    <message>
        <source>These %1 are subtitle files: name their movies with them.
%2</source>
        <translation>Te pliki (%1) to pliki napisów: podaj razem z nimi ich filmy.
%2</translation>
    </message>
    <message>
        <source>These %1 subtitle files are left out: each movie takes one subtitle file.
%2</source>
        <translation>Te pliki napisów (%1) pominięto: każdy film bierze jeden plik napisów.
%2</translation>
    </message>
</context>
<context>
    <name>ConvertFrameNumber</name>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1” nie jest poprawną liczbą całkowitą</translation>
    </message>
</context>
<context>
    <name>ErrorBox</name>
    <message>
        <source>Unknown error</source>
        <translation>Nieznany błąd</translation>
    </message>
</context>
<context>
    <name>FrameRateMismatch</name>
    <message>
        <source>The subtitles run on %1 s past the end of the movie, as subtitles counted at %2 frames a second do on a movie of %3. Convert them to the movie&apos;s frame rate?</source>
        <translation>Napisy trwają %1 s po końcu filmu, jak napisy liczone przy %2 klatkach na sekundę na filmie o %3. Przeliczyć je na liczbę klatek filmu?</translation>
    </message>
</context>
<context>
    <name>GoToTimeBox</name>
    <message>
        <source>Zarvio - Go to time</source>
        <translation>Zarvio - Przejdź do czasu</translation>
    </message>
    <message>
        <source>Time (1:23:45, 83:45 or seconds):</source>
        <translation>Czas (1:23:45, 83:45 lub sekundy):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time. Type it as 1:23:45, 83:45 or 5025 (seconds).</source>
        <translation>„%1” nie jest czasem. Wpisz go jako 1:23:45, 83:45 lub 5025 (sekundy).</translation>
    </message>
</context>
<context>
    <name>InOutError</name>
    <message>
        <source>File not found</source>
        <translation>Nie znaleziono pliku</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Nieprawidłowa nazwa pliku</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zbyt wiele otwartych plików</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Odmowa dostępu do pliku</translation>
    </message>
</context>
<context>
    <name>MovieChapters</name>
    <message>
        <source>Chapter %1/%2</source>
        <translation>Rozdział %1/%2</translation>
    </message>
    <message>
        <source>Chapter %1/%2: %3</source>
        <translation>Rozdział %1/%2: %3</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Rozdział %1</translation>
    </message>
</context>
<context>
    <name>MovieLayouts</name>
    <message>
        <source>There is no movie to show fullscreen: open a movie first</source>
        <translation>Nie ma filmu do pokazania na pełnym ekranie: najpierw otwórz film</translation>
    </message>
    <message>
        <source>I cannot go fullscreen when there is no movie loaded.</source>
        <translation>Nie mogę przejść na pełny ekran, gdy nie wczytano żadnego filmu.</translation>
    </message>
</context>
<context>
    <name>MovieOperations</name>
    <message>
        <source>Zarvio - Open movie...</source>
        <translation>Zarvio - Otwórz film...</translation>
    </message>
    <message>
        <source>Zarvio - Open subtitle...</source>
        <translation>Zarvio - Otwórz napisy...</translation>
    </message>
    <message>
        <source>%1 does not exist as a movie file!</source>
        <translation>%1 nie istnieje jako plik filmu!</translation>
    </message>
    <message>
        <source>There is no movie for these subtitles: open a movie first.</source>
        <translation>Nie ma filmu do tych napisów: najpierw otwórz film.</translation>
    </message>
    <message>
        <source>%1 is a subtitle file, not a movie</source>
        <translation>%1 to plik napisów, nie film</translation>
    </message>
    <message>
        <source>Zarvio - %1</source>
        <translation>Zarvio - %1</translation>
    </message>
    <message>
        <source>%1 has no picture that can be shown.</source>
        <translation>%1 nie ma obrazu, który można pokazać.</translation>
    </message>
</context>
<context>
    <name>MovieScreenshots</name>
    <message>
        <source>No picture to save</source>
        <translation>Brak obrazu do zapisania</translation>
    </message>
    <message>
        <source>The screenshot was not saved: the folder %1 cannot be written to</source>
        <translation>Zrzut ekranu nie został zapisany: nie można zapisywać w folderze %1</translation>
    </message>
    <message>
        <source>Screenshot saved: %1</source>
        <translation>Zapisano zrzut ekranu: %1</translation>
    </message>
    <message>
        <source>The screenshot was not saved in %1: it could not be written, perhaps for want of room on the disk</source>
        <translation>Zrzut ekranu nie został zapisany w %1: nie udało się go zapisać, być może zabrakło miejsca na dysku</translation>
    </message>
</context>
<context>
    <name>MovieSpeech</name>
    <message>
        <source>The voice detector cannot be started</source>
        <translation>Nie można uruchomić wykrywania mowy</translation>
    </message>
    <message>
        <source>The movie cannot be read</source>
        <translation>Nie można odczytać filmu</translation>
    </message>
    <message>
        <source>The movie has no sound track</source>
        <translation>Film nie ma ścieżki dźwiękowej</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be decoded</source>
        <translation>Nie można zdekodować dźwięku filmu</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be converted</source>
        <translation>Nie można przekształcić dźwięku filmu</translation>
    </message>
    <message>
        <source>The movie&apos;s sound is empty</source>
        <translation>Dźwięk filmu jest pusty</translation>
    </message>
    <message>
        <source>The movie&apos;s sound cannot be read: the file ends early</source>
        <translation>Nie można odczytać dźwięku filmu: plik kończy się za wcześnie</translation>
    </message>
</context>
<context>
    <name>MovieTracks</name>
    <message>
        <source>Track %1</source>
        <translation>Ścieżka %1</translation>
    </message>
    <message>
        <source> (pictures)</source>
        <translation> (obrazki)</translation>
    </message>
    <message>
        <source>This subtitle track is pictures: Zarvio shows text subtitles only.</source>
        <translation>Ta ścieżka napisów składa się z obrazków: Zarvio pokazuje tylko napisy tekstowe.</translation>
    </message>
    <message>
        <source> (in movie)</source>
        <translation> (w filmie)</translation>
    </message>
    <message>
        <source>File: %1</source>
        <translation>Plik: %1</translation>
    </message>
</context>
<context>
    <name>OpenDialog</name>
    <message>
        <source>Movie files</source>
        <translation>Pliki filmów</translation>
    </message>
    <message>
        <source>Sound files</source>
        <translation>Pliki dźwiękowe</translation>
    </message>
    <message>
        <source>All files</source>
        <translation>Wszystkie pliki</translation>
    </message>
</context>
<context>
    <name>PanelMixer</name>
    <message>
        <source>zarvio: no sound server; the volume control is off until one starts.
</source>
        <translation>zarvio: brak serwera dźwięku; regulacja głośności jest wyłączona, dopóki jakiś się nie uruchomi.
</translation>
    </message>
</context>
<context>
    <name>PlaceKeeper</name>
    <message>
        <source>Continued at %1 — Home: from the start</source>
        <translation>Wznowiono od %1 — Home: od początku</translation>
    </message>
</context>
<context>
    <name>PlaybackLoop</name>
    <message>
        <source>%1 (frame %2)</source>
        <translation>%1 (klatka %2)</translation>
    </message>
    <message>
        <source>Loop start A: %1</source>
        <translation>Początek pętli A: %1</translation>
    </message>
    <message>
        <source>Loop end B must be another frame than A</source>
        <translation>Koniec pętli B musi być inną klatką niż A</translation>
    </message>
    <message>
        <source>Loop A-B: %1 to %2</source>
        <translation>Pętla A-B: od %1 do %2</translation>
    </message>
    <message>
        <source>Loop off</source>
        <translation>Pętla wyłączona</translation>
    </message>
    <message>
        <source>Loop off: the movie left it</source>
        <translation>Pętla wyłączona: film ją opuścił</translation>
    </message>
    <message>
        <source>Loop: set start A here	L</source>
        <translation>Pętla: ustaw tu początek A	L</translation>
    </message>
    <message>
        <source>Loop: set end B here	L</source>
        <translation>Pętla: ustaw tu koniec B	L</translation>
    </message>
    <message>
        <source>Loop A-B: end it	L</source>
        <translation>Pętla A-B: zakończ	L</translation>
    </message>
</context>
<context>
    <name>PlaybackNotes</name>
    <message>
        <source>Speed %1</source>
        <translation>Prędkość %1</translation>
    </message>
    <message>
        <source>Sound delay %1 ms</source>
        <translation>Opóźnienie dźwięku %1 ms</translation>
    </message>
    <message>
        <source>Sound off</source>
        <translation>Dźwięk wyłączony</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Dźwięk włączony</translation>
    </message>
    <message>
        <source>Deinterlacing on</source>
        <translation>Usuwanie przeplotu włączone</translation>
    </message>
    <message>
        <source>Deinterlacing off</source>
        <translation>Usuwanie przeplotu wyłączone</translation>
    </message>
</context>
<context>
    <name>PositionSlider</name>
    <message>
        <source>Position</source>
        <translation>Pozycja</translation>
    </message>
</context>
<context>
    <name>SubtitleEngine</name>
    <message>
        <source>%1 has a line longer than 1 MiB, which Zarvio skips.</source>
        <translation>%1 ma wiersz dłuższy niż 1 MiB, który Zarvio pomija.</translation>
    </message>
    <message>
        <source>%1 is not a subtitle file Zarvio can read.</source>
        <translation>%1 nie jest plikiem napisów, który Zarvio potrafi odczytać.</translation>
    </message>
    <message>
        <source>%1 is not a regular file.</source>
        <translation>%1 nie jest zwykłym plikiem.</translation>
    </message>
    <message>
        <source>%1 does not exist as a subtitle file!</source>
        <translation>%1 nie istnieje jako plik napisów!</translation>
    </message>
    <message>
        <source>%1 was deleted or moved away.</source>
        <translation>%1 został usunięty lub przeniesiony.</translation>
    </message>
    <message>
        <source>%1 was replaced by a folder.</source>
        <translation>%1 został zastąpiony folderem.</translation>
    </message>
    <message>
        <source>%1 was replaced by something that is not a file.</source>
        <translation>%1 został zastąpiony czymś, co nie jest plikiem.</translation>
    </message>
    <message>
        <source>%1 can no longer be read: access to it is denied.</source>
        <translation>Nie można już odczytać %1: odmowa dostępu.</translation>
    </message>
    <message>
        <source>%1 can no longer be read: %2</source>
        <translation>Nie można już odczytać %1: %2</translation>
    </message>
</context>
<context>
    <name>SubtitleFitting</name>
    <message>
        <source>fitting to speech... %1%</source>
        <translation>dopasowywanie do mowy... %1%</translation>
    </message>
    <message>
        <source>Subtitles on time</source>
        <translation>Napisy we właściwym czasie</translation>
    </message>
    <message>
        <source>Subtitles %1 s later</source>
        <translation>Napisy o %1 s później</translation>
    </message>
    <message>
        <source>Subtitles %1 s earlier</source>
        <translation>Napisy o %1 s wcześniej</translation>
    </message>
    <message>
        <source>, timing stretched by %1%</source>
        <translation>, czas rozciągnięty o %1%</translation>
    </message>
    <message>
        <source>The subtitles keep their own timing again.</source>
        <translation>Napisy mają znów swój własny czas.</translation>
    </message>
    <message>
        <source>There are no subtitles to fit: open a movie and its subtitle file first.</source>
        <translation>Nie ma napisów do dopasowania: najpierw otwórz film i jego plik napisów.</translation>
    </message>
    <message>
        <source>The subtitles cannot be fitted: %1</source>
        <translation>Nie można dopasować napisów: %1</translation>
    </message>
    <message>
        <source>Zarvio hears nobody speak in this movie: the subtitles keep their timing.</source>
        <translation>Zarvio nie słyszy w tym filmie żadnej mowy: napisy zachowują swój czas.</translation>
    </message>
    <message>
        <source>%1 has no subtitles to fit.</source>
        <translation>%1 nie ma napisów do dopasowania.</translation>
    </message>
    <message>
        <source>%1 does not fit this movie&apos;s speech: its timing stays as it is.</source>
        <translation>%1 nie pasuje do mowy w tym filmie: jego czas zostaje bez zmian.</translation>
    </message>
    <message>
        <source>There are no fitted subtitles to save: fit the subtitles to the movie&apos;s speech first.</source>
        <translation>Nie ma dopasowanych napisów do zapisania: najpierw dopasuj napisy do mowy w filmie.</translation>
    </message>
    <message>
        <source>Save fitted subtitles as</source>
        <translation>Zapisz dopasowane napisy jako</translation>
    </message>
    <message>
        <source>Subtitle files</source>
        <translation>Pliki napisów</translation>
    </message>
    <message>
        <source>%1 cannot be written: %2</source>
        <translation>Nie można zapisać %1: %2</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which already exists. Replace it?</source>
        <translation>%1 jest dowiązaniem do %2, który już istnieje. Zastąpić go?</translation>
    </message>
    <message>
        <source>%1 is a link to %2, which does not exist. Write the subtitles there?</source>
        <translation>%1 jest dowiązaniem do %2, który nie istnieje. Zapisać tam napisy?</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it?</source>
        <translation>%1 już istnieje. Zastąpić go?</translation>
    </message>
    <message>
        <source>%1 is saved in UTF-8: some of its characters have no place in %2.</source>
        <translation>%1 zapisano w UTF-8: niektórych jego znaków nie ma w %2.</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Drag window here...</source>
        <translation>Tutaj przeciągnij okno...</translation>
    </message>
    <message>
        <source>Click to enter player</source>
        <translation>Kliknij, aby otworzyć odtwarzacz</translation>
    </message>
    <message>
        <source>Play (Space)</source>
        <translation>Odtwórz (Spacja)</translation>
    </message>
    <message>
        <source>Pause (Space)</source>
        <translation>Pauza (Spacja)</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Zatrzymaj</translation>
    </message>
    <message>
        <source>Open DivX movie and subtitle (O)</source>
        <translation>Otwórz film DivX i napisy (O)</translation>
    </message>
    <message>
        <source>Fullscreen / Windowed mode (F)</source>
        <translation>Pełny ekran / okno (F)</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opcje</translation>
    </message>
    <message>
        <source>Quit (Q)</source>
        <translation>Zakończ (Q)</translation>
    </message>
    <message>
        <source>Movie</source>
        <translation>Film</translation>
    </message>
    <message>
        <source>Subtitle</source>
        <translation>Napisy</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Długość</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Rozmiar</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Pozycja</translation>
    </message>
    <message>
        <source>%1 x %2 pixels</source>
        <translation>%1 x %2 pikseli</translation>
    </message>
    <message>
        <source>no picture</source>
        <translation>brak obrazu</translation>
    </message>
    <message numerus="yes">
        <source>%n frames</source>
        <translation>
            <numerusform>%n klatka</numerusform>
            <numerusform>%n klatki</numerusform>
            <numerusform>%n klatek</numerusform>
        </translation>
    </message>
    <message>
        <source>Sound track: %1</source>
        <translation>Ścieżka dźwiękowa: %1</translation>
    </message>
    <message>
        <source>I cannot hide myself when there is no movie loaded.</source>
        <translation>Nie mogę się ukryć, gdy nie wczytano żadnego filmu.</translation>
    </message>
    <message>
        <source>movie player</source>
        <translation>odtwarzacz filmów</translation>
    </message>
    <message>
        <source>Playback speed: %1</source>
        <translation>Prędkość odtwarzania: %1</translation>
    </message>
    <message>
        <source>Enter the player</source>
        <translation>Otwórz odtwarzacz</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Odtwórz</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pauza</translation>
    </message>
    <message>
        <source>Stop (X)</source>
        <translation>Zatrzymaj (X)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Otwórz</translation>
    </message>
    <message>
        <source>Fullscreen</source>
        <translation>Pełny ekran</translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ukryj</translation>
    </message>
    <message>
        <source>Hide player (H)</source>
        <translation>Ukryj odtwarzacz (H)</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informacje</translation>
    </message>
    <message>
        <source>Info (I)</source>
        <translation>Informacje (I)</translation>
    </message>
    <message>
        <source>Options (C)</source>
        <translation>Opcje (C)</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Zakończ</translation>
    </message>
</context>
<context>
    <name>TForm2</name>
    <message>
        <source>Movie window</source>
        <translation>Okno filmu</translation>
    </message>
    <message>
        <source>16:9 (or default)</source>
        <translation>16:9 (lub domyślnie)</translation>
    </message>
    <message>
        <source>4:3 (Pan and Scan)</source>
        <translation>4:3 (przycięty obraz)</translation>
    </message>
    <message>
        <source>Options only available in fullscreen mode</source>
        <translation>Opcje dostępne tylko na pełnym ekranie</translation>
    </message>
    <message>
        <source>Next movie	Page Down</source>
        <translation>Następny film	Page Down</translation>
    </message>
    <message>
        <source>Previous movie	Page Up</source>
        <translation>Poprzedni film	Page Up</translation>
    </message>
    <message>
        <source>Sound track</source>
        <translation>Ścieżka dźwiękowa</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Napisy</translation>
    </message>
    <message>
        <source>Fit subtitles to speech	Y</source>
        <translation>Dopasuj napisy do mowy	Y</translation>
    </message>
    <message>
        <source>Save fitted subtitles as...</source>
        <translation>Zapisz dopasowane napisy jako...</translation>
    </message>
    <message>
        <source>Go to time...	Ctrl+T</source>
        <translation>Przejdź do czasu...	Ctrl+T</translation>
    </message>
    <message>
        <source>Save screenshot	Shift+S</source>
        <translation>Zapisz zrzut ekranu	Shift+S</translation>
    </message>
    <message>
        <source>Deinterlace	D</source>
        <translation>Usuń przeplot	D</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Prędkość</translation>
    </message>
    <message>
        <source>Faster	]</source>
        <translation>Szybciej	]</translation>
    </message>
    <message>
        <source>Slower	[</source>
        <translation>Wolniej	[</translation>
    </message>
    <message>
        <source>Normal speed	Backspace</source>
        <translation>Normalna prędkość	Backspace</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Rozdziały</translation>
    </message>
    <message>
        <source>Mute	M</source>
        <translation>Wycisz	M</translation>
    </message>
    <message>
        <source>Sound later	Ctrl++</source>
        <translation>Dźwięk później	Ctrl++</translation>
    </message>
    <message>
        <source>Sound earlier	Ctrl+-</source>
        <translation>Dźwięk wcześniej	Ctrl+-</translation>
    </message>
    <message>
        <source>Speed (%1)</source>
        <translation>Prędkość (%1)</translation>
    </message>
    <message>
        <source>Sound (%1 ms later)</source>
        <translation>Dźwięk (%1 ms później)</translation>
    </message>
    <message>
        <source>Sound (%1 ms earlier)</source>
        <translation>Dźwięk (%1 ms wcześniej)</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Dźwięk</translation>
    </message>
    <message>
        <source>Recent</source>
        <translation>Ostatnie</translation>
    </message>
    <message>
        <source>Clear recent</source>
        <translation>Wyczyść ostatnie</translation>
    </message>
</context>
<context>
    <name>TForm3</name>
    <message>
        <source>Zarvio by the Zarvio developers - a movie player with subtitle support V</source>
        <translation>Zarvio, od twórców Zarvio - odtwarzacz filmów z obsługą napisów V</translation>
    </message>
    <message>
        <source>This player is based on libmpv, which plays whatever ffmpeg can decode: no codec packs needed. It plays your</source>
        <translation>Ten odtwarzacz opiera się na libmpv, który odtwarza wszystko, co dekoduje ffmpeg: bez pakietów kodeków. Odtwarza</translation>
    </message>
    <message>
        <source>favourite movies and has support for subtitles. The subtitle file can be extracted from the DVD VOB files with</source>
        <translation>Twoje ulubione filmy i obsługuje napisy. Plik napisów można wydobyć z plików VOB płyty DVD</translation>
    </message>
    <message>
        <source>numerous extractors, available on the internet.</source>
        <translation>licznymi narzędziami, dostępnymi w internecie.</translation>
    </message>
    <message>
        <source>command-line support : zarvio &lt;moviesize&gt; &lt;moviefile&gt; &lt;subtitlefile&gt;</source>
        <translation>wiersz poleceń: zarvio &lt;moviesize&gt; &lt;moviefile&gt; &lt;subtitlefile&gt;</translation>
    </message>
    <message>
        <source>(zarvio fullscreen/windowed ~/Videos/movie.avi ~/Videos/movie.sub)</source>
        <translation>(zarvio fullscreen/windowed ~/Wideo/film.avi ~/Wideo/film.sub)</translation>
    </message>
    <message>
        <source>What&apos;s new or fixed in this version:</source>
        <translation>Co nowego lub poprawionego w tej wersji:</translation>
    </message>
    <message>
        <source>- Totally re-designed interface!!! Since it&apos;s my own design, it gives me a lot more flexibility when it</source>
        <translation>- Całkiem nowy interfejs!!! Skoro to mój własny projekt, daje mi dużo więcej swobody, gdy</translation>
    </message>
    <message>
        <source>  comes to adding all sorts of controls and stuff... Furthermore, it doesn&apos;t give me any future problems</source>
        <translation>  chodzi o dodawanie wszelkich kontrolek i tym podobnych... Co więcej, nie sprawi mi w przyszłości kłopotów</translation>
    </message>
    <message>
        <source>  regarding copyrights.</source>
        <translation>  z prawami autorskimi.</translation>
    </message>
    <message>
        <source>Things to do when begged for:</source>
        <translation>Do zrobienia, gdy ktoś poprosi:</translation>
    </message>
    <message>
        <source>- Multi-format subtitle support.</source>
        <translation>- Obsługa napisów w wielu formatach.</translation>
    </message>
    <message>
        <source>The Zarvio developers, 2026</source>
        <translation>Twórcy Zarvio, 2026</translation>
    </message>
    <message>
        <source>About Zarvio</source>
        <translation>O programie Zarvio</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Comments and questions: the manual page (man zarvio) and the README in %1</source>
        <translation>Uwagi i pytania: strona podręcznika (man zarvio) i README w %1</translation>
    </message>
    <message>
        <source>Comments, questions and bug reports are welcome at %1</source>
        <translation>Uwagi, pytania i zgłoszenia błędów mile widziane pod adresem %1</translation>
    </message>
    <message>
        <source>Subtitle files: beside the movie, under its name, or from subtitle sites on the internet.</source>
        <translation>Pliki napisów: obok filmu, pod jego nazwą, lub ze stron z napisami w internecie.</translation>
    </message>
    <message>
        <source>More information and subtitle files: %1</source>
        <translation>Więcej informacji i plików napisów: %1</translation>
    </message>
    <message>
        <source>Zarvio is proprietary software: all rights reserved by the Zarvio developers.</source>
        <translation>Zarvio jest oprogramowaniem własnościowym: wszelkie prawa zastrzeżone przez twórców Zarvio.</translation>
    </message>
</context>
<context>
    <name>TForm4</name>
    <message>
        <source>Zarvio options</source>
        <translation>Opcje Zarvio</translation>
    </message>
    <message>
        <source>Enable subtitles</source>
        <translation>Pokazuj napisy</translation>
    </message>
    <message>
        <source>Subtitle delay</source>
        <translation>Opóźnienie</translation>
    </message>
    <message>
        <source>Frames</source>
        <translation>Klatki</translation>
    </message>
    <message>
        <source>Moviesize</source>
        <translation>Rozmiar filmu</translation>
    </message>
    <message>
        <source>Encoding</source>
        <translation>Kodowanie</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatycznie</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Fit to speech</source>
        <translation>Dopasuj do mowy</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Przywróć</translation>
    </message>
    <message>
        <source>Gives the subtitles their own timing again (Y)</source>
        <translation>Przywraca napisom ich własne czasy (Y)</translation>
    </message>
    <message>
        <source>Fits the subtitles to the movie&apos;s speech (Y)</source>
        <translation>Dopasowuje napisy do mowy w filmie (Y)</translation>
    </message>
    <message>
        <source>Sound delay</source>
        <translation>Opóźnienie dźwięku</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Later than the picture; negative: earlier (Ctrl+plus, Ctrl+minus)</source>
        <translation>Później niż obraz; ujemne: wcześniej (Ctrl+plus, Ctrl+minus)</translation>
    </message>
    <message>
        <source>Subtitle language</source>
        <translation>Język napisów</translation>
    </message>
    <message>
        <source>From the system</source>
        <translation>Z systemu</translation>
    </message>
    <message>
        <source>Subtitle files found with a movie are taken in this language first</source>
        <translation>Pliki napisów znalezione przy filmie są wybierane najpierw w tym języku</translation>
    </message>
    <message>
        <source>Continue where I left off</source>
        <translation>Wznawiaj od miejsca przerwania</translation>
    </message>
</context>
<context>
    <name>TMediaPlayer</name>
    <message>
        <source>No MCI device open</source>
        <translation>Nie otwarto żadnego urządzenia MCI</translation>
    </message>
    <message>
        <source>The specified file was not found. Make sure the path and file name are correct.</source>
        <translation>Nie znaleziono podanego pliku. Sprawdź, czy ścieżka i nazwa pliku są poprawne.</translation>
    </message>
    <message>
        <source>The specified file cannot be read. Make sure it is a file you may open.</source>
        <translation>Nie można odczytać podanego pliku. Sprawdź, czy wolno Ci go otworzyć.</translation>
    </message>
    <message>
        <source>The movie engine cannot be started.</source>
        <translation>Nie można uruchomić silnika filmów.</translation>
    </message>
    <message>
        <source>The movie engine refused the option %1=%2: %3</source>
        <translation>Silnik filmów odrzucił opcję %1=%2: %3</translation>
    </message>
    <message>
        <source>The movie engine failed (%1): %2</source>
        <translation>Silnik filmów zawiódł (%1): %2</translation>
    </message>
    <message>
        <source>The movie stopped: %1</source>
        <translation>Film się zatrzymał: %1</translation>
    </message>
    <message>
        <source>The movie engine could not carry out a request: %1</source>
        <translation>Silnik filmów nie mógł wykonać polecenia: %1</translation>
    </message>
    <message>
        <source>The movie engine refused to tell the subtitle text: %1</source>
        <translation>Silnik filmów odmówił podania tekstu napisów: %1</translation>
    </message>
    <message>
        <source>%1 did not open within %2 seconds: it may be damaged</source>
        <translation>%1 nie otworzył się w ciągu %2 s: może być uszkodzony</translation>
    </message>
    <message>
        <source>%1 has no sound or picture Zarvio can play</source>
        <translation>%1 nie ma dźwięku ani obrazu, który Zarvio potrafi odtworzyć</translation>
    </message>
    <message>
        <source>%1 cannot be read: it may be damaged or cut short</source>
        <translation>Nie można odczytać %1: może być uszkodzony lub ucięty</translation>
    </message>
    <message>
        <source>%1 cannot be played: the movie engine says &quot;%2&quot;</source>
        <translation>Nie można odtworzyć %1: silnik filmów mówi „%2”</translation>
    </message>
    <message>
        <source>The movie engine refused the request %1: %2</source>
        <translation>Silnik filmów odrzucił polecenie %1: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file</source>
        <translation>%1 nie jest zwykłym plikiem</translation>
    </message>
    <message>
        <source>%1 cannot be played: %2</source>
        <translation>Nie można odtworzyć %1: %2</translation>
    </message>
    <message>
        <source>%1 is a list of other files, not a movie</source>
        <translation>%1 to lista innych plików, a nie film</translation>
    </message>
    <message>
        <source>%1 is a network description, not a movie</source>
        <translation>%1 to opis strumienia sieciowego, a nie film</translation>
    </message>
</context>
<context>
    <name>TMidiMixer</name>
    <message>
        <source>Can&apos;t find audio output mixer line for %1</source>
        <translation>Nie znaleziono linii wyjścia dźwięku miksera dla %1</translation>
    </message>
    <message>
        <source>Can&apos;t find MIDI output source line for %1</source>
        <translation>Nie znaleziono linii źródła MIDI dla %1</translation>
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
        <translation>Unicode (UTF-16 little endian)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16 big endian)</source>
        <translation>Unicode (UTF-16 big endian)</translation>
    </message>
    <message>
        <source>Windows-1250 (Central European)</source>
        <translation>Windows-1250 (środkowoeuropejskie)</translation>
    </message>
    <message>
        <source>Windows-1251 (Cyrillic)</source>
        <translation>Windows-1251 (cyrylica)</translation>
    </message>
    <message>
        <source>Windows-1252 (Western)</source>
        <translation>Windows-1252 (zachodnioeuropejskie)</translation>
    </message>
    <message>
        <source>Windows-1253 (Greek)</source>
        <translation>Windows-1253 (greckie)</translation>
    </message>
    <message>
        <source>Windows-1254 (Turkish)</source>
        <translation>Windows-1254 (tureckie)</translation>
    </message>
    <message>
        <source>Windows-1255 (Hebrew)</source>
        <translation>Windows-1255 (hebrajskie)</translation>
    </message>
    <message>
        <source>Windows-1256 (Arabic)</source>
        <translation>Windows-1256 (arabskie)</translation>
    </message>
    <message>
        <source>Windows-1257 (Baltic)</source>
        <translation>Windows-1257 (bałtyckie)</translation>
    </message>
    <message>
        <source>Windows-1258 (Vietnamese)</source>
        <translation>Windows-1258 (wietnamskie)</translation>
    </message>
    <message>
        <source>ISO-8859-1 (Western)</source>
        <translation>ISO-8859-1 (zachodnioeuropejskie)</translation>
    </message>
    <message>
        <source>ISO-8859-2 (Central European)</source>
        <translation>ISO-8859-2 (środkowoeuropejskie)</translation>
    </message>
    <message>
        <source>ISO-8859-5 (Cyrillic)</source>
        <translation>ISO-8859-5 (cyrylica)</translation>
    </message>
    <message>
        <source>ISO-8859-7 (Greek)</source>
        <translation>ISO-8859-7 (greckie)</translation>
    </message>
    <message>
        <source>ISO-8859-9 (Turkish)</source>
        <translation>ISO-8859-9 (tureckie)</translation>
    </message>
    <message>
        <source>ISO-8859-15 (Western)</source>
        <translation>ISO-8859-15 (zachodnioeuropejskie)</translation>
    </message>
    <message>
        <source>KOI8-R (Russian)</source>
        <translation>KOI8-R (rosyjskie)</translation>
    </message>
    <message>
        <source>KOI8-U (Ukrainian)</source>
        <translation>KOI8-U (ukraińskie)</translation>
    </message>
    <message>
        <source>CP866 (Cyrillic, DOS)</source>
        <translation>CP866 (cyrylica, DOS)</translation>
    </message>
    <message>
        <source>Shift JIS (Japanese)</source>
        <translation>Shift JIS (japońskie)</translation>
    </message>
    <message>
        <source>EUC-JP (Japanese)</source>
        <translation>EUC-JP (japońskie)</translation>
    </message>
    <message>
        <source>GB18030 (Simplified Chinese)</source>
        <translation>GB18030 (chiński uproszczony)</translation>
    </message>
    <message>
        <source>Big5 (Traditional Chinese)</source>
        <translation>Big5 (chiński tradycyjny)</translation>
    </message>
    <message>
        <source>CP949 (Korean)</source>
        <translation>CP949 (koreańskie)</translation>
    </message>
    <message>
        <source>TIS-620 (Thai)</source>
        <translation>TIS-620 (tajskie)</translation>
    </message>
</context>
<context>
    <name>Usage</name>
    <message>
        <source>zarvio: unknown option %1</source>
        <translation>zarvio: nieznana opcja %1</translation>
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
        <translation>Użycie: zarvio [--new-window] [--stats] [--picture=auto|software|opengl]
               [&lt;moviesize&gt;] [&lt;moviefile&gt;] [&lt;subtitlefile&gt;]
        zarvio [--new-window] [--stats] [--picture=auto|software|opengl] &lt;plik&gt;...
        zarvio --help | -h | --version

Zarvio odtwarza film z napisami z pliku napisów opartego na klatkach w czarnym pasie
pod obrazem, w oknie lub na pełnym ekranie, sterowany z małego panelu.

  moviesize     fullscreen pokazuje film na pełnym ekranie, obraz dopasowany do
                szerokości ekranu (16:9 z czarnymi pasami); cokolwiek innego, np.
                windowed, pokazuje go w oknie w jego własnym rozmiarze.
  moviefile     film do odtworzenia.
  subtitlefile  jego plik napisów.

Wszystkie trzy są opcjonalne: bez nich kliknij okładkę panelu, aby go otworzyć,
a potem przycisk wysuwania, aby wybrać film i plik napisów. Ścieżkę ze spacjami
trzeba ująć w cudzysłów.

Druga postać, której używa menedżer plików, przyjmuje filmy i pliki napisów w
dowolnej kolejności, gdy pierwszy argument jest istniejącym plikiem. Plik napisów,
rozpoznany po rozszerzeniu lub treści, idzie z filmem o tej samej nazwie, a jeśli
takiego nie ma, z filmem podanym przed nim; film bez napisów bierze leżący obok
plik napisów o swojej nazwie. Filmy grają jeden po drugim, w oknie. Page Down i
Page Up odtwarzają następny i poprzedni; przy jednym filmie przechodzą przez
filmy z jego folderu.

Gdy Zarvio działa na pulpicie, nowe uruchomienie z plikami otwiera je w działającym
odtwarzaczu.

  --new-window  odtwarzaj we własnym odtwarzaczu, nie w tym, który działa
  --stats       wypisz przy wyjściu liczbę klatek pokazanych i pominiętych oraz czas CPU
  --picture=auto|software|opengl
                co rysuje obraz: procesor graficzny przez OpenGL albo sam
                procesor; auto, domyślnie, wybiera OpenGL tam, gdzie rysuje go
                procesor graficzny
  -h, --help    wypisz ten tekst i zakończ
  --version     wypisz wersję programu i zakończ

Klawisze: zob. sekcję KEYS strony podręcznika, zarvio(1).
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
        <translation>Wśród nich:
  Prawo, Lewo   5 sekund do przodu lub do tyłu
  Ctrl+Prawo, Ctrl+Lewo
                minuta do przodu lub do tyłu
  Ctrl+T        przejście do czasu: 1:23:45, 83:45 lub 5025 (sekund)
  Home          powrót do początku filmu
  ] i [         szybciej i wolniej; Backspace: z własną prędkością filmu
  Ctrl+plus i Ctrl+minus
                dźwięk o 100 ms później lub wcześniej niż obraz
  M (lub klawisz wyciszenia pulpitu)
                dźwięk Zarvio wyłączony i włączony
  Page Down     następny rozdział; po ostatnim lub bez rozdziałów następny film
  Page Up       początek tego rozdziału, w jego pierwszych trzech sekundach
                poprzedni; tam w pierwszym lub bez rozdziałów poprzedni film
  L             pętla A-B: A na pokazanej klatce, potem B; trzeci raz ją kończy
  Shift+S       zapis pokazanego obrazu jako pliku PNG w folderze Zarvio
                w folderze obrazów
  D             usuwanie przeplotu wyłączone i włączone
  X             zatrzymanie
  H             ukrycie panelu sterowania
  I, C          okno informacji i okno opcji
</translation>
    </message>
</context>
<context>
    <name>VolumeSlider</name>
    <message>
        <source>Volume</source>
        <translation>Głośność</translation>
    </message>
    <message>
        <source>%1%</source>
        <translation>%1%</translation>
    </message>
</context>
</TS>
