<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
    <context>
        <name>ContextPane</name>
        <message>
            <source>record store name</source>
            <translation>имя хранилища записей</translation>
        </message>
        <message>
            <source>charset name</source>
            <translation>имя кодировки</translation>
        </message>
        <message>
            <source>application property name</source>
            <translation>имя свойства приложения</translation>
        </message>
        <message>
            <source>class name</source>
            <translation>имя класса</translation>
        </message>
        <message>
            <source>resource path</source>
            <translation>путь к ресурсу</translation>
        </message>
    </context>
    <context>
    <name>Problems</name>
    <message>
        <source>Error</source>
        <comment>error</comment>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Attention</source>
        <comment>attention</comment>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>save</comment>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save Russian Text?</source>
        <comment>save-russian-text</comment>
        <translation>Сохранить русский текст?</translation>
    </message>
    <message>
        <source>This archive is signed. Translated classes break its signature, and phones refuse a game whose signature fails. Remove the signature?</source>
        <comment>remove-signature</comment>
        <translation>Архив подписан. Переведённые классы нарушают подпись, а телефоны не принимают игру с неверной подписью. Удалить подпись?</translation>
    </message>
    <message>
        <source>%1</source>
        <comment>plain</comment>
        <translation>%1</translation>
    </message>
    <message>
        <source>Not a Class File!</source>
        <comment>not-a-class-file</comment>
        <translation>Это не файл класса!</translation>
    </message>
    <message>
        <source>No input stream was provided.</source>
        <comment>no-input-stream</comment>
        <translation>Не удалось прочитать файл.</translation>
    </message>
    <message>
        <source>No output stream was provided.</source>
        <comment>no-output-stream</comment>
        <translation>Не удалось записать файл.</translation>
    </message>
    <message>
        <source>Inconsistent reference to Constant Pool.</source>
        <comment>inconsistent-reference</comment>
        <translation>Неверная ссылка на пул констант.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>in-file</comment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Error while open file</source>
        <comment>error-while-open</comment>
        <translation>Ошибка при открытии файла</translation>
    </message>
    <message>
        <source>Where is no strings in file</source>
        <comment>no-strings</comment>
        <translation>В файле нет строк</translation>
    </message>
    <message>
        <source>%1 of %2 classes did not load; they are not in the list and are saved unchanged:</source>
        <comment>classes-not-loaded</comment>
        <translation>Не загрузилось классов: %1 из %2; их нет в списке, и они сохраняются без изменений:</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>entry-with-reason</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <comment>entry-reason</comment>
        <translation>%1: %2</translation>
    </message>
    <message numerus="yes">
        <source>and %n more</source>
        <comment>and-more</comment>
        <translation>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
            <numerusform>и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 was read as UTF-8; saving it writes Windows-1251</source>
        <comment>read-as-utf8</comment>
        <translation>%1 прочитан как UTF-8; при сохранении он будет записан в Windows-1251</translation>
    </message>
    <message>
        <source>No archive found for %1: %2.</source>
        <comment>no-archive-for-jad</comment>
        <translation>Не найден архив для %1: %2.</translation>
    </message>
    <message>
        <source>looked for %1</source>
        <comment>jad-looked-for</comment>
        <translation>искали %1</translation>
    </message>
    <message>
        <source>looked for %1 and %2</source>
        <comment>jad-looked-for-either</comment>
        <translation>искали %1 и %2</translation>
    </message>
    <message>
        <source>MIDlet-Jar-URL &quot;%1&quot; names no file beside the .jad; %2</source>
        <comment>jad-url-names-no-file</comment>
        <translation>MIDlet-Jar-URL «%1» не указывает на файл рядом с .jad; %2</translation>
    </message>
    <message numerus="yes">
        <source>Saved %1: %n translations</source>
        <comment>saved</comment>
        <translation>
            <numerusform>Сохранено %1: переводов: %n</numerusform>
            <numerusform>Сохранено %1: переводов: %n</numerusform>
            <numerusform>Сохранено %1: переводов: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n refused</source>
        <comment>refused</comment>
        <translation>
            <numerusform>отклонено: %n</numerusform>
            <numerusform>отклонено: %n</numerusform>
            <numerusform>отклонено: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fail checks (F8)</source>
        <comment>fail-checks</comment>
        <translation>
            <numerusform>не проходят проверки: %n (F8)</numerusform>
            <numerusform>не проходят проверки: %n (F8)</numerusform>
            <numerusform>не проходят проверки: %n (F8)</numerusform>
        </translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <comment>unable-to-write</comment>
        <translation>Не удалось записать %1</translation>
    </message>
    <message>
        <source>Unable to write to %1: %2</source>
        <comment>unable-to-write-because</comment>
        <translation>Не удалось записать %1: %2</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <comment>unable-to-read</comment>
        <translation>Не удалось прочитать %1</translation>
    </message>
    <message>
        <source>Unable to read %1: %2</source>
        <comment>unable-to-read-because</comment>
        <translation>Не удалось прочитать %1: %2</translation>
    </message>
    <message>
        <source>%1</source>
        <comment>system-reason</comment>
        <translation>%1</translation>
    </message>
    <message>
        <source>%1 cannot be used as a side file (%2): it is not overwritten; move it aside</source>
        <comment>unusable-side-file</comment>
        <translation>%1 нельзя использовать как файл перевода (%2): Lexorin его не перезаписывает; переместите его в другое место</translation>
    </message>
    <message>
        <source>Unable to write to %1: it is a link to %2, which is not a side file</source>
        <comment>link-not-side-file</comment>
        <translation>Не удалось записать %1: это ссылка на %2, а это не файл перевода</translation>
    </message>
    <message>
        <source>The archive is saved, but %1 could not be written (%2); its MIDlet-Jar-Size should be %3</source>
        <comment>jad-not-written-because</comment>
        <translation>Архив сохранён, но не удалось записать %1 (%2); значение MIDlet-Jar-Size должно быть %3</translation>
    </message>
    <message>
        <source>it is larger than 4 MiB, the most Lexorin reads of a .jad</source>
        <comment>jad-too-large</comment>
        <translation>он больше 4 МиБ, а больше Lexorin .jad не читает</translation>
    </message>
    <message>
        <source>its UTF-16 text ends in half a character</source>
        <comment>jad-half-character</comment>
        <translation>его текст в UTF-16 обрывается на половине символа</translation>
    </message>
    <message>
        <source>it holds a zero byte</source>
        <comment>jad-zero-byte</comment>
        <translation>в нём есть нулевой байт</translation>
    </message>
    <message>
        <source>Changed on Disk</source>
        <comment>changed-on-disk</comment>
        <translation>Изменён на диске</translation>
    </message>
    <message>
        <source>%1 was changed on disk by another program since it was opened. Reload it? Yes reloads it and keeps your translations of the lines whose originals are still there; No overwrites it with the file as this window has it; Cancel does neither.</source>
        <comment>file-changed-on-disk</comment>
        <translation>%1 изменён на диске другой программой после открытия. Загрузить его заново? «Да» загружает его заново и сохраняет ваши переводы строк, оригиналы которых остались; «Нет» перезаписывает его файлом, каким он открыт в этом окне; «Отмена» не делает ни того, ни другого.</translation>
    </message>
    <message>
        <source>%1 was deleted by another program; Save writes it anew.</source>
        <comment>file-deleted-on-disk</comment>
        <translation>%1 удалён другой программой; сохранение запишет его заново.</translation>
    </message>
    <message>
        <source>%1 was changed by another program, and these lines were changed both there and here: %2. Keep your translations? Yes keeps yours, No takes theirs.</source>
        <comment>side-file-conflict</comment>
        <translation>%1 изменён другой программой, и эти строки изменены и там, и здесь: %2. Оставить ваши переводы? «Да» оставляет ваши, «Нет» берёт переводы из файла.</translation>
    </message>
    <message numerus="yes">
        <source>Took %n translations from %1, changed by another program</source>
        <comment>took-translations</comment>
        <translation>
            <numerusform>Взят %n перевод из %1, изменённого другой программой</numerusform>
            <numerusform>Взяты %n перевода из %1, изменённого другой программой</numerusform>
            <numerusform>Взято %n переводов из %1, изменённого другой программой</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Reloaded %1: %n translated</source>
        <comment>reloaded</comment>
        <translation>
            <numerusform>Загружен заново %1: переведено %n</numerusform>
            <numerusform>Загружен заново %1: переведено %n</numerusform>
            <numerusform>Загружен заново %1: переведено %n</numerusform>
        </translation>
    </message>
    <message>
        <source>These translations could not be written into their resources:</source>
        <comment>resources-refused</comment>
        <translation>Эти переводы не удалось записать в их ресурсы:</translation>
    </message>
    <message>
        <source>These translations are too long for a class file and were not saved, lines: %1. Shorten them and save again.</source>
        <comment>too-long-for-class</comment>
        <translation>Эти переводы слишком длинны для файла класса и не сохранены, строки: %1. Сократите их и сохраните снова.</translation>
    </message>
    <message numerus="yes">
        <source>These translations are too long for a class file and were not saved, lines: %1 and %n more. Shorten them and save again.</source>
        <comment>too-long-for-class-more</comment>
        <translation>
            <numerusform>Эти переводы слишком длинны для файла класса и не сохранены, строки: %1 и ещё %n. Сократите их и сохраните снова.</numerusform>
            <numerusform>Эти переводы слишком длинны для файла класса и не сохранены, строки: %1 и ещё %n. Сократите их и сохраните снова.</numerusform>
            <numerusform>Эти переводы слишком длинны для файла класса и не сохранены, строки: %1 и ещё %n. Сократите их и сохраните снова.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <comment>line-in-entry</comment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>The archive is saved, but %1 could not be written; its MIDlet-Jar-Size should be %2</source>
        <comment>jad-not-written</comment>
        <translation>Архив сохранён, но не удалось записать %1; значение MIDlet-Jar-Size должно быть %2</translation>
    </message>
    <message>
        <source>%1 could not be written</source>
        <comment>entry-not-written</comment>
        <translation>не удалось записать %1</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes</source>
        <comment>bytes</comment>
        <translation>
            <numerusform>%n байт</numerusform>
            <numerusform>%n байта</numerusform>
            <numerusform>%n байт</numerusform>
        </translation>
    </message>
    <message>
        <source>Not saved: line %1 (%2) fails %3: %4</source>
        <comment>not-saved-breaks-game</comment>
        <translation>Не сохранено: строка %1 (%2) не проходит проверку %3: %4</translation>
    </message>
    <message numerus="yes">
        <source>Check Translations: no findings in %n translated lines</source>
        <comment>check-no-findings</comment>
        <translation>
            <numerusform>Проверка переводов: замечаний нет, переведённых строк: %n</numerusform>
            <numerusform>Проверка переводов: замечаний нет, переведённых строк: %n</numerusform>
            <numerusform>Проверка переводов: замечаний нет, переведённых строк: %n</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Check Translations: %n findings in %1 of %2 translated lines</source>
        <comment>check-findings</comment>
        <translation>
            <numerusform>Проверка переводов: замечаний: %n, строк с замечаниями: %1 из %2 переведённых</numerusform>
            <numerusform>Проверка переводов: замечаний: %n, строк с замечаниями: %1 из %2 переведённых</numerusform>
            <numerusform>Проверка переводов: замечаний: %n, строк с замечаниями: %1 из %2 переведённых</numerusform>
        </translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a resource path.</source>
        <comment>probably-path</comment>
        <translation>Вероятно, переводить не нужно: похоже на путь к ресурсу.</translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a class name.</source>
        <comment>probably-class-name</comment>
        <translation>Вероятно, переводить не нужно: похоже на имя класса.</translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a format pattern.</source>
        <comment>probably-format</comment>
        <translation>Вероятно, переводить не нужно: похоже на шаблон формата.</translation>
    </message>
    <message>
        <source>Probably not for translation: it lists a record&apos;s component names, which its toString() needs as they are.</source>
        <comment>probably-record-names</comment>
        <translation>Вероятно, переводить не нужно: это имена компонентов записи, которые нужны её методу toString() без изменений.</translation>
    </message>
    <message>
        <source>Not for translation: a record store name. The game keeps its saved data under this name; translated, it no longer finds what it saved.</source>
        <comment>received-record-store</comment>
        <translation>Не для перевода: имя хранилища записей. Игра хранит сохранённое под этим именем; после перевода она не найдёт сохранённого.</translation>
    </message>
    <message>
        <source>Not for translation: a charset name. The game reads or writes text in the charset of this name; translated, that fails.</source>
        <comment>received-charset</comment>
        <translation>Не для перевода: имя кодировки. Игра читает или пишет текст в кодировке с этим именем; после перевода это не удастся.</translation>
    </message>
    <message>
        <source>Not for translation: an application property name. The game reads the attribute of this name from its manifest or .jad; translated, it finds none.</source>
        <comment>received-app-property</comment>
        <translation>Не для перевода: имя свойства приложения. Игра читает атрибут с этим именем из манифеста или .jad; после перевода она его не найдёт.</translation>
    </message>
    <message>
        <source>Not for translation: a class name. The game loads the class of this name; translated, it finds none.</source>
        <comment>received-class-name</comment>
        <translation>Не для перевода: имя класса. Игра загружает класс с этим именем; после перевода она его не найдёт.</translation>
    </message>
    <message>
        <source>Not for translation: a resource path. The game opens the resource at this path; translated, it finds none.</source>
        <comment>received-path</comment>
        <translation>Не для перевода: путь к ресурсу. Игра открывает ресурс по этому пути; после перевода она его не найдёт.</translation>
    </message>
    <message>
        <source>Not for translation: the call receiving it needs it as it is.</source>
        <comment>received-as-it-is</comment>
        <translation>Не для перевода: вызову, который получает этот текст, он нужен как есть.</translation>
    </message>
    <message>
        <source>%1 cannot draw %2</source>
        <comment>glyphs-missing</comment>
        <translation>%1 не может нарисовать %2</translation>
    </message>
    <message>
        <source>letter map: %1 and %2 both become &quot;%3&quot;</source>
        <comment>shared-letter-targets</comment>
        <translation>таблица букв: и %1, и %2 становятся «%3»</translation>
    </message>
    <message>
        <source>letter map: %1 and %2 both become &quot;%3&quot; (and %4 more)</source>
        <comment>shared-letter-targets-more</comment>
        <translation>таблица букв: и %1, и %2 становятся «%3» (и ещё %4)</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <comment>both-parts</comment>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>%1 missing</source>
        <comment>placeholders-missing</comment>
        <translation>нет %1</translation>
    </message>
    <message>
        <source>%1 not in the original</source>
        <comment>placeholders-extra</comment>
        <translation>%1 нет в оригинале</translation>
    </message>
    <message>
        <source>%1 in another order; only numbered ones (%%1$s, {0}) may change places</source>
        <comment>placeholders-order</comment>
        <translation>%1 в другом порядке; местами могут меняться только нумерованные (%%1$s, {0})</translation>
    </message>
    <message>
        <source>%1 at the start, the original has %2</source>
        <comment>blanks-at-start</comment>
        <translation>в начале %1, в оригинале %2</translation>
    </message>
    <message>
        <source>%1 at the end, the original has %2</source>
        <comment>blanks-at-end</comment>
        <translation>в конце %1, в оригинале %2</translation>
    </message>
    <message numerus="yes">
        <source>%n blanks</source>
        <comment>blanks</comment>
        <translation>
            <numerusform>пробелов: %n</numerusform>
            <numerusform>пробелов: %n</numerusform>
            <numerusform>пробелов: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>no blank</source>
        <comment>no-blank</comment>
        <translation>нет пробелов</translation>
    </message>
    <message>
        <source>%1, the original has %2</source>
        <comment>line-breaks-differ</comment>
        <translation>%1, в оригинале %2</translation>
    </message>
    <message numerus="yes">
        <source>%n line breaks</source>
        <comment>line-breaks</comment>
        <translation>
            <numerusform>переводов строки: %n</numerusform>
            <numerusform>переводов строки: %n</numerusform>
            <numerusform>переводов строки: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>no line break</source>
        <comment>no-line-break</comment>
        <translation>нет переводов строки</translation>
    </message>
    <message>
        <source>none</source>
        <comment>none-of-them</comment>
        <translation>нет</translation>
    </message>
    <message>
        <source>does not end with &quot;%1&quot; as the original does</source>
        <comment>punctuation-missing</comment>
        <translation>не заканчивается на «%1», как оригинал</translation>
    </message>
    <message>
        <source>ends with &quot;%1&quot;, the original does not</source>
        <comment>punctuation-added</comment>
        <translation>заканчивается на «%1», а оригинал нет</translation>
    </message>
    <message>
        <source>ends with &quot;%1&quot;, the original with &quot;%2&quot;</source>
        <comment>punctuation-other</comment>
        <translation>заканчивается на «%1», а оригинал на «%2»</translation>
    </message>
    <message>
        <source>%1 times as long as the original</source>
        <comment>times-as-long</comment>
        <translation>в %1 раза длиннее оригинала</translation>
    </message>
    <message>
        <source>the translation is the original itself</source>
        <comment>original-itself</comment>
        <translation>перевод совпадает с оригиналом</translation>
    </message>
    <message>
        <source>too long for a class file: %1 bytes, at most %2 fit</source>
        <comment>too-long-for-class-file</comment>
        <translation>слишком длинно для файла класса: %1 байт, помещается не больше %2</translation>
    </message>
    <message>
        <source>text %1 is too long for a table record (%2 bytes, at most 65535)</source>
        <comment>table-record-too-long</comment>
        <translation>текст %1 слишком длинен для записи таблицы (%2 байт, не больше 65535)</translation>
    </message>
    <message>
        <source>line %1: a translation of a line cannot hold a line break</source>
        <comment>line-holds-break</comment>
        <translation>строка %1: перевод строки файла не может содержать перевод строки</translation>
    </message>
    <message>
        <source>line %1: the file is plain ASCII and cannot carry the translation; choose UTF-8 for this entry</source>
        <comment>ascii-cannot-carry</comment>
        <translation>строка %1: файл в простом ASCII и не может хранить перевод; выберите для этого файла UTF-8</translation>
    </message>
    <message>
        <source>line %1: the file is in Windows-1251, which cannot carry the translation; choose UTF-8 for this entry</source>
        <comment>ansi-cannot-carry</comment>
        <translation>строка %1: файл в Windows-1251, которая не может хранить перевод; выберите для этого файла UTF-8</translation>
    </message>
    <message>
        <source>the archive is larger than %1 bytes</source>
        <comment>archive-too-large</comment>
        <translation>архив больше %1 байт</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <comment>cannot-be-opened</comment>
        <translation>не удаётся открыть</translation>
    </message>
    <message>
        <source>not a readable archive (%1)</source>
        <comment>not-readable-archive</comment>
        <translation>архив не читается (%1)</translation>
    </message>
    <message>
        <source>no end-of-directory record</source>
        <comment>no-end-record</comment>
        <translation>нет записи конца каталога</translation>
    </message>
    <message>
        <source>none of its last %1 end-of-directory records names a directory that reads whole</source>
        <comment>no-end-record-names</comment>
        <translation>ни одна из последних %1 записей конца каталога не указывает на целый каталог</translation>
    </message>
    <message>
        <source>it cannot be inflated</source>
        <comment>cannot-inflate</comment>
        <translation>не удаётся распаковать</translation>
    </message>
    <message>
        <source>the entry is longer than its stated size</source>
        <comment>longer-than-stated</comment>
        <translation>запись длиннее объявленного размера</translation>
    </message>
    <message>
        <source>the entry is shorter than its stated size</source>
        <comment>shorter-than-stated</comment>
        <translation>запись короче объявленного размера</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <comment>compressed-damaged</comment>
        <translation>сжатые данные повреждены</translation>
    </message>
    <message>
        <source>its end-of-directory record names no directory that reads whole</source>
        <comment>end-record-names-no-directory</comment>
        <translation>запись конца каталога не указывает на целый каталог</translation>
    </message>
    <message>
        <source>a local header at byte %1 is no entry of the directory</source>
        <comment>stray-local-header</comment>
        <translation>локальный заголовок на байте %1 не принадлежит ни одной записи каталога</translation>
    </message>
    <message>
        <source>the local header of the entry %1 does not agree with the directory</source>
        <comment>local-header-disagrees</comment>
        <translation>локальный заголовок записи %1 не согласуется с каталогом</translation>
    </message>
    <message>
        <source>the entry %1 has no local header where the directory says</source>
        <comment>no-local-header</comment>
        <translation>у записи %1 нет локального заголовка там, где указывает каталог</translation>
    </message>
    <message>
        <source>the entry %1 runs into the directory</source>
        <comment>runs-into-directory</comment>
        <translation>запись %1 заходит на каталог</translation>
    </message>
    <message>
        <source>the entry %1 does not lie whole before the next one</source>
        <comment>entry-not-whole</comment>
        <translation>запись %1 не помещается целиком перед следующей</translation>
    </message>
    <message>
        <source>it is encrypted</source>
        <comment>encrypted</comment>
        <translation>запись зашифрована</translation>
    </message>
    <message>
        <source>its stated size does not fit its compressed size</source>
        <comment>stated-size-mismatch</comment>
        <translation>объявленный размер не соответствует сжатому</translation>
    </message>
    <message>
        <source>its compression method %1 is not supported</source>
        <comment>compression-unsupported</comment>
        <translation>метод сжатия %1 не поддерживается</translation>
    </message>
    <message>
        <source>its CRC does not match its content</source>
        <comment>crc-mismatch</comment>
        <translation>CRC не совпадает с содержимым</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <comment>class-too-large</comment>
        <translation>класс больше %1 байт</translation>
    </message>
    <message>
        <source>the archive&apos;s classes together are larger than %1 bytes</source>
        <comment>classes-too-large</comment>
        <translation>классы архива вместе больше %1 байт</translation>
    </message>
    <message>
        <source>it is no class file the model reads</source>
        <comment>no-class-the-model-reads</comment>
        <translation>это не файл класса, который можно прочитать</translation>
    </message>
    <message>
        <source>the edits do not fit the archive&apos;s directory</source>
        <comment>edits-do-not-fit</comment>
        <translation>изменения не согласуются с каталогом архива</translation>
    </message>
    <message>
        <source>a class cannot be compressed</source>
        <comment>cannot-compress</comment>
        <translation>не удаётся сжать класс</translation>
    </message>
    <message>
        <source>the archive would need ZIP64 offsets</source>
        <comment>needs-zip64</comment>
        <translation>архиву понадобились бы смещения ZIP64</translation>
    </message>
    <message>
        <source>matched %1 (%2 to review), ambiguous %3, kept %4, new %5, gone %6</source>
        <comment>migrated</comment>
        <translation>найдено переводов: %1 (на проверку: %2), неоднозначных: %3, оставлено: %4, новых: %5, исчезнувших: %6</translation>
    </message>
    <message>
        <source>%1 messages exported, %2 left out, %3 marked fuzzy</source>
        <comment>po-exported</comment>
        <translation>Экспортировано сообщений: %1, пропущено: %2, помечено как неточные: %3</translation>
    </message>
    <message>
        <source>%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused</source>
        <comment>po-imported</comment>
        <translation>Импортировано: %1, без изменений: %2, не найдено: %3, неточных: %4, отклонено: %5</translation>
    </message>
    <message>
        <source>%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused; notes changed: %6</source>
        <comment>po-imported-notes</comment>
        <translation>Импортировано: %1, без изменений: %2, не найдено: %3, неточных: %4, отклонено: %5; заметок изменено: %6</translation>
    </message>
    <message>
        <source>Marked fuzzy, the translation needs review: %1</source>
        <comment>po-marked-review</comment>
        <translation>Помечены как неточные, перевод требует проверки: %1</translation>
    </message>
    <message>
        <source>Left out, a PO file cannot hold the original (U+0000, U+0004 or a lone surrogate): %1</source>
        <comment>po-left-out</comment>
        <translation>Пропущены, PO-файл не может хранить оригинал (U+0000, U+0004 или одиночный суррогат): %1</translation>
    </message>
    <message>
        <source>Marked fuzzy, the translation does not begin or end with a line break as the original does: %1</source>
        <comment>po-marked-fuzzy</comment>
        <translation>Помечены как неточные, перевод не начинается или не заканчивается переводом строки, как оригинал: %1</translation>
    </message>
    <message>
        <source>Refused, the translation is not valid UTF-8: %1</source>
        <comment>po-refused-utf8</comment>
        <translation>Отклонены, перевод не является правильным UTF-8: %1</translation>
    </message>
    <message>
        <source>%1: unknown charset %2</source>
        <comment>po-unknown-charset</comment>
        <translation>%1: неизвестная кодировка %2</translation>
    </message>
    <message>
        <source>%1: a text is not valid in its charset %2</source>
        <comment>po-invalid-in-charset</comment>
        <translation>%1: текст неправилен в своей кодировке %2</translation>
    </message>
    <message>
        <source>Unable to write the PO file</source>
        <comment>po-write-failed</comment>
        <translation>Не удалось записать PO-файл</translation>
    </message>
    <message>
        <source>%1: the PO file holds no messages; nothing was imported</source>
        <comment>po-no-messages</comment>
        <translation>%1: в PO-файле нет сообщений; ничего не импортировано</translation>
    </message>
    <message>
        <source>%1: the header names the charset %2, but the file does not begin with its byte order mark; it cannot be read</source>
        <comment>po-utf16-not-given</comment>
        <translation>%1: в заголовке указана кодировка %2, но файл не начинается с её метки порядка байтов; его нельзя прочитать</translation>
    </message>
    <message>
        <source>%1: the file is not valid UTF-16</source>
        <comment>po-not-utf16</comment>
        <translation>%1: файл не является правильным UTF-16</translation>
    </message>
    <message>
        <source>Translation Memory</source>
        <comment>memory</comment>
        <translation>Память переводов</translation>
    </message>
    <message>
        <source>%1
The window goes on without a translation memory.</source>
        <comment>no-memory</comment>
        <translation>%1
Окно продолжает работу без памяти переводов.</translation>
    </message>
    <message>
        <source>%1 times as wide as the original</source>
        <comment>times-as-wide</comment>
        <translation>в %1 раза шире оригинала</translation>
    </message>
    <message>
        <source>%1 pixels wide, the screen %2</source>
        <comment>wider-than-screen</comment>
        <translation>ширина %1 пикселей, а экрана %2</translation>
    </message>
    <message>
        <source>the game has no font %1</source>
        <comment>no-such-font</comment>
        <translation>в игре нет шрифта %1</translation>
    </message>
    <message>
        <source>font %1 has no picture to draw from</source>
        <comment>font-has-no-picture</comment>
        <translation>у шрифта %1 нет картинки, по которой его рисовать</translation>
    </message>
    <message>
        <source>font %1: its picture %2 cannot be read (%3)</source>
        <comment>font-picture-unreadable</comment>
        <translation>шрифт %1: его картинку %2 не прочитать (%3)</translation>
    </message>
    <message>
        <source>%1: the phone&apos;s text cannot hold a line break</source>
        <comment>phone-text-holds-break</comment>
        <translation>%1: текст телефона не может содержать перевод строки</translation>
    </message>
    <message>
        <source>%1: a MIDlet&apos;s name cannot hold a comma, which ends the name on the phone</source>
        <comment>midlet-name-holds-comma</comment>
        <translation>%1: имя мидлета не может содержать запятую: на телефоне она заканчивает имя</translation>
    </message>
    <message>
        <source>%1 in %2 is &quot;%3&quot;, in the archive&apos;s manifest &quot;%4&quot;: the manifest&apos;s is offered, and a save writes its translation into both</source>
        <comment>jad-disagrees</comment>
        <translation>%1 в %2 — «%3», а в манифесте архива — «%4»: для перевода предлагается значение манифеста, и сохранение записывает перевод в оба файла</translation>
    </message>
    <message>
        <source>The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order mark, so the phone&apos;s texts were not written into it; a phone refuses the game while its .jad and its manifest disagree on MIDlet-Name</source>
        <comment>jad-texts-not-written</comment>
        <translation>Архив сохранён, но %1 не в UTF-8 и не в UTF-16 с меткой порядка байтов, поэтому тексты телефона в него не записаны; телефон не установит игру, пока MIDlet-Name в .jad и в манифесте различаются</translation>
    </message>
    <message>
        <source>MIDlet-Name is translated: a phone takes the game as a new one, so its saves and high scores (record stores belong to the suite&apos;s name and vendor) do not carry over</source>
        <comment>midlet-name-translated</comment>
        <translation>MIDlet-Name переведено: телефон сочтёт игру новой, и её сохранения и рекорды (хранилища записей принадлежат имени и поставщику набора) не перейдут</translation>
    </message>
    <message>
        <source>the game reads it as %1</source>
        <comment>game-reads-it-as</comment>
        <translation>игра читает его в кодировке %1</translation>
    </message>
    <message>
        <source>the game reads it in the phone&apos;s default charset</source>
        <comment>game-reads-it-in-default</comment>
        <translation>игра читает его в кодировке телефона по умолчанию</translation>
    </message>
    <message>
        <source>Left out, a PO file cannot hold the original (U+0000 or a lone surrogate): %1</source>
        <comment>po-left-out</comment>
        <translation>Пропущены, PO-файл не может хранить оригинал (U+0000 или одиночный суррогат): %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not translated as agreed: %2</source>
        <comment>glossary-term-missing</comment>
        <translation>«%1» переведено не так, как условлено: %2</translation>
    </message>
    <message numerus="yes">
        <source>translated %n ways: %1</source>
        <comment>translated-differently</comment>
        <translation>
            <numerusform>переведено %n способом: %1</numerusform>
            <numerusform>переведено %n способами: %1</numerusform>
            <numerusform>переведено %n способами: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>The archive is saved, but %1 is neither UTF-8 nor UTF-16 with a byte order mark, so the phone&apos;s texts were not written into it; a phone shows the .jad&apos;s own values for them</source>
        <comment>jad-texts-not-written-shown</comment>
        <translation>Архив сохранён, но %1 не в UTF-8 и не в UTF-16 с меткой порядка байтов, поэтому тексты телефона в него не записаны; телефон покажет для них значения из самого .jad</translation>
    </message>
</context>
    <context>
        <name>SystemReasons</name>
        <message>
            <source>No space left on device</source>
            <translation>На устройстве не осталось свободного места</translation>
        </message>
        <message>
            <source>Read-only file system</source>
            <translation>Файловая система доступна только для чтения</translation>
        </message>
        <message>
            <source>Permission denied</source>
            <translation>Отказано в доступе</translation>
        </message>
        <message>
            <source>Operation not permitted</source>
            <translation>Операция не позволена</translation>
        </message>
        <message>
            <source>No such file or directory</source>
            <translation>Нет такого файла или каталога</translation>
        </message>
        <message>
            <source>Is a directory</source>
            <translation>Это каталог</translation>
        </message>
        <message>
            <source>Not a directory</source>
            <translation>Это не каталог</translation>
        </message>
        <message>
            <source>File too large</source>
            <translation>Файл слишком велик</translation>
        </message>
        <message>
            <source>Disk quota exceeded</source>
            <translation>Превышена дисковая квота</translation>
        </message>
        <message>
            <source>Input/output error</source>
            <translation>Ошибка ввода/вывода</translation>
        </message>
        <message>
            <source>Too many levels of symbolic links</source>
            <translation>Слишком много уровней символьных ссылок</translation>
        </message>
        <message>
            <source>File name too long</source>
            <translation>Слишком длинное имя файла</translation>
        </message>
        <message>
            <source>Text file busy</source>
            <translation>Текстовый файл занят</translation>
        </message>
        <message>
            <source>Device or resource busy</source>
            <translation>Устройство или ресурс занято</translation>
        </message>
        <message>
            <source>Too many open files</source>
            <translation>Слишком много открытых файлов</translation>
        </message>
        <message>
            <source>Not a regular file</source>
            <translation>Это не обычный файл</translation>
        </message>
        <message>
            <source>Not a text file</source>
            <translation>Это не текстовый файл</translation>
        </message>
    </context>
    <context>
        <name>lexorin::ContextPane</name>
        <message>
            <source>Where the selected text is used</source>
            <translation>Где используется выбранный текст</translation>
        </message>
        <message>
            <source>No method of its class loads this text.</source>
            <translation>Ни один метод класса не загружает этот текст.</translation>
        </message>
        <message>
            <source>%1 more places</source>
            <translation>Ещё мест: %1</translation>
        </message>
        <message>
            <source>No method of the game opens this entry.</source>
            <translation>Ни один метод игры не открывает этот файл.</translation>
        </message>
        <message>
            <source>Opened in %1</source>
            <translation>Открывается в %1</translation>
        </message>
        <message>
            <source>%1 charset %2</source>
            <translation>%1 кодировка %2</translation>
        </message>
    </context>
    <context>
        <name>lexorin::MigrationDialog</name>
        <message>
            <source>Translations Taken</source>
            <translation>Переводы взяты</translation>
        </message>
        <message>
            <source>From %1:</source>
            <translation>Из %1:</translation>
        </message>
        <message>
            <source>Lines to review are marked; Ctrl+Enter goes to each.</source>
            <translation>Строки, требующие проверки, отмечены; Ctrl+Enter переходит к каждой.</translation>
        </message>
        <message>
            <source>Line</source>
            <translation>Строка</translation>
        </message>
        <message>
            <source>Entry</source>
            <translation>Файл</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Позиция</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>Оригинал</translation>
        </message>
        <message>
            <source>Ambiguous, left untranslated</source>
            <translation>Неоднозначная, оставлена без перевода</translation>
        </message>
        <message>
            <source>New</source>
            <translation>Новая</translation>
        </message>
        <message>
            <source>Gone</source>
            <translation>Исчезла</translation>
        </message>
    </context>
    <context>
        <name>lexorin::NoteField</name>
        <message>
            <source>Note for the translator or the reviewer</source>
            <translation>Заметка для переводчика или проверяющего</translation>
        </message>
        <message>
            <source>A note on this line, kept in the side file and exported to PO files as a translator comment. A filter beginning with # finds the lines by their notes.</source>
            <translation>Заметка к этой строке: хранится в файле перевода и выгружается в PO-файлы как комментарий переводчика. Фильтр, начинающийся с #, находит строки по заметкам.</translation>
        </message>
    </context>
    <context>
        <name>lexorin::ReplaceBar</name>
        <message>
            <source>Find in translations</source>
            <translation>Найти в переводах</translation>
        </message>
        <message>
            <source>Replace with</source>
            <translation>Заменить на</translation>
        </message>
        <message>
            <source>Match &amp;case</source>
            <translation>&amp;Учитывать регистр</translation>
        </message>
        <message>
            <source>&amp;Whole words</source>
            <translation>&amp;Слова целиком</translation>
        </message>
        <message>
            <source>Re&amp;place</source>
            <translation>&amp;Заменить</translation>
        </message>
        <message>
            <source>Replaces in the selected line's translation, then goes to the next line shown whose translation holds the text</source>
            <translation>Заменяет в переводе выбранной строки и переходит к следующей показанной строке, перевод которой содержит текст</translation>
        </message>
        <message>
            <source>Replace &amp;All</source>
            <translation>Заменить &amp;все</translation>
        </message>
        <message>
            <source>Replaces in the translations of every line the filter shows</source>
            <translation>Заменяет в переводах всех строк, показанных фильтром</translation>
        </message>
        <message>
            <source>Close (Escape)</source>
            <translation>Закрыть (Escape)</translation>
        </message>
        <message>
            <source>&amp;Find:</source>
            <translation>&amp;Найти:</translation>
        </message>
        <message>
            <source>R&amp;eplace with:</source>
            <translation>За&amp;менить на:</translation>
        </message>
    </context>
    <context>
        <name>lexorin::ReviewControls</name>
        <message>
            <source>Needs Re&amp;view</source>
            <translation>Тре&amp;бует проверки</translation>
        </message>
        <message>
            <source>Mark the selected line's translation for a second look</source>
            <translation>Отметить перевод выбранной строки для повторной проверки</translation>
        </message>
        <message>
            <source>&amp;Needs Review</source>
            <translation>&amp;К проверке</translation>
        </message>
        <message>
            <source>Show only the lines whose translation needs review</source>
            <translation>Показывать только строки, перевод которых требует проверки</translation>
        </message>
        <message>
            <source>Select a translated line first.</source>
            <translation>Сначала выберите переведённую строку.</translation>
        </message>
        <message>
            <source>Only a translated line can need review.</source>
            <translation>Проверки может требовать только переведённая строка.</translation>
        </message>
        <message>
            <source>Line %1 needs review.</source>
            <translation>Строка %1 требует проверки.</translation>
        </message>
        <message>
            <source>Line %1 no longer needs review.</source>
            <translation>Строка %1 больше не требует проверки.</translation>
        </message>
    </context>
    <context>
        <name>lexorin::SessionDialogs</name>
        <message>
            <source>Class files (*.class)</source>
            <translation>Файлы классов (*.class)</translation>
        </message>
        <message>
            <source>Java archives (*.jar)</source>
            <translation>Архивы Java (*.jar)</translation>
        </message>
        <message>
            <source>Classes and archives (*.class *.jar *.jad)</source>
            <translation>Классы и архивы (*.class *.jar *.jad)</translation>
        </message>
        <message>
            <source>Game descriptors (*.jad)</source>
            <translation>Описания игр (*.jad)</translation>
        </message>
        <message>
            <source>PO files (*.po)</source>
            <translation>Файлы PO (*.po)</translation>
        </message>
        <message>
            <source>File: %1</source>
            <translation>Файл: %1</translation>
        </message>
        <message>
            <source>it reads neither as a class nor as an archive</source>
            <translation>он не читается ни как класс, ни как архив</translation>
        </message>
        <message>
            <source>Reason: %1</source>
            <translation>Причина: %1</translation>
        </message>
    </context>
    <context>
        <name>lexorin::SpellingMenu</name>
        <message>
            <source>No dictionary installed</source>
            <translation>Словари не установлены</translation>
        </message>
        <message>
            <source>Spelling is off: no Hunspell dictionary is installed (hunspell-ru, hunspell-en-us).</source>
            <translation>Проверка орфографии выключена: не установлен ни один словарь Hunspell (hunspell-ru, hunspell-en-us).</translation>
        </message>
        <message>
            <source>&amp;Off</source>
            <translation>&amp;Выключить</translation>
        </message>
        <message>
            <source>The %1 dictionary could not be read; spelling is off.</source>
            <translation>Словарь %1 не удалось прочитать; проверка орфографии выключена.</translation>
        </message>
        <message>
            <source>No suggestions</source>
            <translation>Нет вариантов</translation>
        </message>
        <message>
            <source>Add to Dictionary</source>
            <translation>Добавить в словарь</translation>
        </message>
        <message>
            <source>The word is taken for now, but the personal word list %1 could not be written.</source>
            <translation>Слово принято на время, но личный словарь %1 записать не удалось.</translation>
        </message>
    </context>
    <context>
        <name>lexorin::StringListModel</name>
        <message>
            <source>Original</source>
            <translation>Оригинал</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>Перевод</translation>
        </message>
        <message>
            <source>Class</source>
            <translation>Класс</translation>
        </message>
        <message>
            <source>The class also uses this text as: %1. A translation changes only the text; the name stays as it is.</source>
            <translation>Класс использует этот текст ещё и как: %1. Перевод меняет только текст, имя остаётся прежним.</translation>
        </message>
        <message>
            <source>The class also hands this text to %1 as a bootstrap argument: a translation changes it there too.</source>
            <translation>Класс передаёт этот текст в %1 как аргумент начального метода: перевод изменит его и там.</translation>
        </message>
        <message>
            <source>The class holds attributes Lexorin cannot read, which may use this text too (%1): a translation goes into an entry of its own and leaves them as they are.</source>
            <translation>В классе есть атрибуты, которые Lexorin не может прочитать и которые тоже могут использовать этот текст (%1): перевод записывается в отдельную запись, а атрибуты остаются прежними.</translation>
        </message>
        <message>
            <source>The translation fails these checks:</source>
            <translation>Перевод не прошёл проверки:</translation>
        </message>
        <message>
            <source>This translation needs review.</source>
            <translation>Этот перевод требует проверки.</translation>
        </message>
        <message>
            <source>Note: %1</source>
            <translation>Заметка: %1</translation>
        </message>
    </context>
    <context>
        <name>lexorin::TakeTranslations</name>
        <message>
            <source>Take Translations &amp;From...</source>
            <translation>Взять перево&amp;ды из...</translation>
        </message>
        <message>
            <source>Give the open file's untranslated lines the translations of another build of the game</source>
            <translation>Дать непереведённым строкам открытого файла переводы из другой сборки игры</translation>
        </message>
        <message>
            <source>Take Translations From</source>
            <translation>Взять переводы из</translation>
        </message>
        <message>
            <source>Classes and archives (*.class *.jar *.jad)</source>
            <translation>Классы и архивы (*.class *.jar *.jad)</translation>
        </message>
        <message>
            <source>Class files (*.class)</source>
            <translation>Файлы классов (*.class)</translation>
        </message>
        <message>
            <source>Java archives (*.jar)</source>
            <translation>Архивы Java (*.jar)</translation>
        </message>
        <message>
            <source>Game descriptors (*.jad)</source>
            <translation>Описания игр (*.jad)</translation>
        </message>
    </context>
    <context>
        <name>lexorin::TForm1</name>
        <message>
            <source>&amp;Open...</source>
            <translation>&amp;Открыть...</translation>
        </message>
        <message>
            <source>&amp;Save</source>
            <translation>&amp;Сохранить</translation>
        </message>
        <message>
            <source>Save &amp;As...</source>
            <translation>Сохранить &amp;как...</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Закрыть</translation>
        </message>
        <message>
            <source>&amp;Export Translations (PO)...</source>
            <translation>&amp;Экспорт переводов (PO)...</translation>
        </message>
        <message>
            <source>&amp;Import Translations (PO)...</source>
            <translation>&amp;Импорт переводов (PO)...</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Выход</translation>
        </message>
        <message>
            <source>Help[Russian]</source>
            <translation>Краткое описание</translation>
        </message>
        <message>
            <source>&amp;About</source>
            <translation>&amp;О программе</translation>
        </message>
        <message>
            <source>&amp;Keyboard Shortcuts</source>
            <translation>&amp;Клавиши</translation>
        </message>
        <message>
            <source>&amp;Find</source>
            <translation>&amp;Найти</translation>
        </message>
        <message>
            <source>Find &amp;Next</source>
            <translation>Найти &amp;следующую</translation>
        </message>
        <message>
            <source>Find &amp;Previous</source>
            <translation>Найти пре&amp;дыдущую</translation>
        </message>
        <message>
            <source>Show only the lines without a translation</source>
            <translation>Показывать только строки без перевода</translation>
        </message>
        <message>
            <source>&amp;Clear Filter</source>
            <translation>&amp;Сбросить фильтр</translation>
        </message>
        <message>
            <source>Store and &amp;Go to Next Untranslated</source>
            <translation>&amp;Запомнить и перейти к следующей непереведённой</translation>
        </message>
        <message>
            <source>&amp;Copy Original</source>
            <translation>&amp;Копировать оригинал</translation>
        </message>
        <message>
            <source>Apply to &amp;Identical Texts</source>
            <translation>Применить к од&amp;инаковым текстам</translation>
        </message>
        <message>
            <source>&amp;Undo</source>
            <translation>&amp;Отменить</translation>
        </message>
        <message>
            <source>&amp;Redo</source>
            <translation>&amp;Повторить</translation>
        </message>
        <message>
            <source>R&amp;eplace...</source>
            <translation>За&amp;менить...</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Файл</translation>
        </message>
        <message>
            <source>Open &amp;Recent</source>
            <translation>&amp;Недавние файлы</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Правка</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Справка</translation>
        </message>
        <message>
            <source>Open</source>
            <translation>Открыть</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Сохранить</translation>
        </message>
        <message>
            <source>Filter by original or translation, @ by method (Ctrl+F)</source>
            <translation>Фильтр по оригиналу или переводу, @ — по методу (Ctrl+F)</translation>
        </message>
        <message>
            <source>Keeps the lines whose original or translation contains the text.
@name keeps the lines loaded in a class or method whose name contains it (@Menu.paint); @@ stands for a plain @.</source>
            <translation>Оставляет строки, оригинал или перевод которых содержит текст.
@имя оставляет строки, загружаемые в классе или методе, имя которого содержит его (@Menu.paint); @@ означает обычный @.</translation>
        </message>
        <message>
            <source>%1 of %2 shown</source>
            <translation>показано %1 из %2</translation>
        </message>
        <message>
            <source>Enter</source>
            <translation>Enter</translation>
        </message>
        <message>
            <source>In the list: type the selected line's translation</source>
            <translation>В списке: ввести перевод выбранной строки</translation>
        </message>
        <message>
            <source>Tab</source>
            <translation>Tab</translation>
        </message>
        <message>
            <source>Between the list and the translation box</source>
            <translation>Между списком и полем перевода</translation>
        </message>
        <message>
            <source>Escape</source>
            <translation>Escape</translation>
        </message>
        <message>
            <source>In the translation box: put back what it held when entered</source>
            <translation>В поле перевода: вернуть то, что было в нём при входе</translation>
        </message>
        <message>
            <source>In the list or the filter: clear the filter, keep the line</source>
            <translation>В списке или фильтре: сбросить фильтр, оставив строку</translation>
        </message>
        <message>
            <source>Enter, Down</source>
            <translation>Enter, Вниз</translation>
        </message>
        <message>
            <source>In the filter: go to the lines shown</source>
            <translation>В фильтре: перейти к показанным строкам</translation>
        </message>
        <message>
            <source>In the translation box: undo the typing first</source>
            <translation>В поле перевода: сначала отменить набранное</translation>
        </message>
        <message>
            <source>Keyboard Shortcuts</source>
            <translation>Клавиши</translation>
        </message>
        <message>
            <source>About</source>
            <translation>О программе</translation>
        </message>
        <message>
            <source>Lexorin, v 0.9beta

Autor:	The Lexorin developers
Site:	https://lexorin.org</source>
            <translation>Lexorin, v 0.9beta

Автор:	Разработчики Lexorin
Сайт:	https://lexorin.org</translation>
        </message>
        <message>
            <source>Replaced: %1 in line %2.</source>
            <translation>Заменено: %1 в строке %2.</translation>
        </message>
        <message>
            <source>No translation among the lines shown holds the text.</source>
            <translation>Ни один перевод среди показанных строк не содержит текст.</translation>
        </message>
        <message>
            <source>Replaced: %1; lines changed: %2.</source>
            <translation>Заменено: %1; изменено строк: %2.</translation>
        </message>
        <message>
            <source>Select a translated line first.</source>
            <translation>Сначала выберите переведённую строку.</translation>
        </message>
        <message>
            <source>The selected line has no translation to apply.</source>
            <translation>У выбранной строки нет перевода.</translation>
        </message>
        <message>
            <source>No untranslated line has the same original.</source>
            <translation>Нет непереведённых строк с таким же оригиналом.</translation>
        </message>
        <message>
            <source>Applied to 1 identical text.</source>
            <translation>Применено к 1 одинаковому тексту.</translation>
        </message>
        <message>
            <source>Applied to %1 identical texts.</source>
            <translation>Применено к одинаковым текстам: %1.</translation>
        </message>
        <message>
            <source>%1 of %2 translated</source>
            <translation>переведено %1 из %2</translation>
        </message>
        <message>
            <source>Line %1 of %2    Original: %3</source>
            <translation>Строка %1 из %2    Оригинал: %3</translation>
        </message>
        <message>
            <source>    Translation: %1</source>
            <translation>    Перевод: %1</translation>
        </message>
        <message>
            <source>Refuse to Save &amp;Broken Translations</source>
            <translation>&amp;Не сохранять переводы, ломающие игру</translation>
        </message>
        <message>
            <source>Save writes nothing while a translation loses a placeholder or cannot be written</source>
            <translation>Сохранение ничего не записывает, пока перевод теряет подстановку или не может быть записан</translation>
        </message>
        <message>
            <source>&amp;Settings</source>
            <translation>&amp;Настройки</translation>
        </message>
        <message>
            <source>Too long for a class file: %1 bytes, at most %2 fit</source>
            <translation>Слишком длинно для файла класса: %1 байт, помещается не больше %2</translation>
        </message>
        <message>
            <source>The translation is %1 times as long as the original</source>
            <translation>Перевод в %1 раза длиннее оригинала</translation>
        </message>
        <message>
            <source>No line is shown.</source>
            <translation>Ни одна строка не показана.</translation>
        </message>
        <message>
            <source>Undone; lines changed: %1.</source>
            <translation>Отменено; изменено строк: %1.</translation>
        </message>
        <message>
            <source>Redone; lines changed: %1.</source>
            <translation>Повторено; изменено строк: %1.</translation>
        </message>
        <message>
            <source>Check &amp;Translations</source>
            <translation>Про&amp;верить переводы</translation>
        </message>
        <message>
            <source>Previous Fin&amp;ding</source>
            <translation>П&amp;редыдущее замечание</translation>
        </message>
        <message>
            <source>Spelling &amp;Language</source>
            <translation>&amp;Язык проверки орфографии</translation>
        </message>
        <message>
            <source>No line shown fails a check.</source>
            <translation>Среди показанных строк нет строк с замечаниями.</translation>
        </message>
        <message>
            <source>Fails: %1</source>
            <translation>Не пройдены: %1</translation>
        </message>
        <message>
            <source>Write the selected line's text file in UTF-8 instead of its own encoding</source>
            <translation>Записать текстовый файл выбранной строки в UTF-8, а не в его собственной кодировке</translation>
        </message>
        <message>
            <source>Save Russian &amp;Text</source>
            <translation>Сохранить &amp;русский текст</translation>
        </message>
        <message>
            <source>&amp;Guide</source>
            <translation>&amp;Руководство</translation>
        </message>
        <message>
            <source>Untranslated &amp;Only</source>
            <translation>&amp;Только непереведённые</translation>
        </message>
        <message>
            <source>Ne&amp;xt Finding</source>
            <translation>С&amp;ледующее замечание</translation>
        </message>
        <message>
            <source>&amp;Write Entry as UTF-8</source>
            <translation>Записать файл в &amp;UTF-8</translation>
        </message>
        <message>
            <source>  Lexorin: a short guide</source>
            <translation>  Lexorin: краткое руководство</translation>
        </message>
        <message>
            <source>1. Open a game's archive (.jar), its .jad or a single class with File, Open (Ctrl+O); the list on the left shows every text in it.</source>
            <translation>1. Откройте архив игры (.jar), её .jad или отдельный класс: Файл, Открыть (Ctrl+O); в списке слева появятся все её тексты.</translation>
        </message>
        <message>
            <source>2. Select a line: its text shows in the upper box. Press Enter (or double-click) and type the translation in the lower box.</source>
            <translation>2. Выберите строку: её текст появится в верхнем окне. Нажмите Enter (или дважды щёлкните) и введите перевод в нижнем окне.</translation>
        </message>
        <message>
            <source>3. Tab goes back to the list and stores the translation; translated lines turn green. Ctrl+Enter stores it and goes on to the next untranslated line.</source>
            <translation>3. Tab возвращает в список и запоминает перевод; переведённые строки становятся зелёными. Ctrl+Enter запоминает перевод и переходит к следующей непереведённой строке.</translation>
        </message>
        <message>
            <source>4. Ctrl+F filters the list; F3 goes to the next line shown, F8 to the next line whose translation fails a check.</source>
            <translation>4. Ctrl+F фильтрует список; F3 переходит к следующей показанной строке, F8 — к следующей строке, перевод которой не прошёл проверку.</translation>
        </message>
        <message>
            <source>5. File, Save Russian Text (Ctrl+R) keeps the translations in a side file beside the game, so the work can stop and resume.</source>
            <translation>5. Файл, Сохранить русский текст (Ctrl+R) сохраняет переводы в файл рядом с игрой, так что работу можно прервать и продолжить.</translation>
        </message>
        <message>
            <source>6. File, Save (Ctrl+S) writes the game with the translations in it; Save As writes it under another name. Try it on a phone or an emulator, then open it again.</source>
            <translation>6. Файл, Сохранить (Ctrl+S) записывает игру с переводами; Сохранить как записывает её под другим именем. Проверьте её на телефоне или в эмуляторе, затем откройте снова.</translation>
        </message>
        <message>
            <source>7. On closing, Lexorin asks whether to keep unsaved translations.</source>
            <translation>7. При закрытии Lexorin спросит, сохранить ли несохранённые переводы.</translation>
        </message>
        <message>
            <source>8. File, Export Translations (PO) and Import Translations (PO) exchange the translations with Poedit and other PO tools.</source>
            <translation>8. Файл, Экспорт переводов (PO) и Импорт переводов (PO) обмениваются переводами с Poedit и другими программами для файлов PO.</translation>
        </message>
        <message>
            <source>9. Help, Keyboard Shortcuts (Shift+F1) lists every key.</source>
            <translation>9. Справка, Клавиши (Shift+F1) перечисляет все клавиши.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>No line to translate or review is left among the lines shown.</source>
            <translation>Среди показанных строк не осталось ни непереведённых, ни требующих проверки.</translation>
        </message>
        <message>
            <source>, %1 to review</source>
            <translation>, к проверке %1</translation>
        </message>
        <message>
            <source>%1, %2 px</source>
            <translation>%1, %2 пкс</translation>
        </message>
        <message>
            <source>The translation is %1 times as wide as the original</source>
            <translation>Перевод в %1 раза шире оригинала</translation>
        </message>
        <message>
            <source>Clear the filter text</source>
            <translation>Очистить текст фильтра</translation>
        </message>
</context>
    <context>
        <name>lexorin::MemoryUi</name>
        <message>
            <source>Translation Memory</source>
            <translation>Память переводов</translation>
        </message>
        <message>
            <source>Use Translation &amp;Memory</source>
            <translation>Использовать &amp;память переводов</translation>
        </message>
        <message>
            <source>imported</source>
            <translation>импортировано</translation>
        </message>
        <message>
            <source>imported from %1</source>
            <translation>импортировано из %1</translation>
        </message>
        <message>
            <source>Select a line to see what the memory holds.</source>
            <translation>Выберите строку, чтобы увидеть, что хранит память.</translation>
        </message>
        <message>
            <source>The memory holds nothing like this line.</source>
            <translation>В памяти нет ничего похожего на эту строку.</translation>
        </message>
        <message>
            <source>unreviewed</source>
            <translation>не проверено</translation>
        </message>
        <message>
            <source>Fill From Memory: %1 filled (%2 fuzzy), %3 left</source>
            <translation>Заполнение из памяти: заполнено %1 (неточных %2), оставлено %3</translation>
        </message>
        <message>
            <source>Fill From Memory</source>
            <translation>Заполнить из памяти</translation>
        </message>
        <message>
            <source>Fills every untranslated line shown from the memory and marks it for review. Lines whose best matches disagree are left.</source>
            <translation>Заполняет из памяти каждую показанную непереведённую строку и помечает её для проверки. Строки, лучшие совпадения которых расходятся, остаются как есть.</translation>
        </message>
        <message>
            <source>&amp;Exact matches only</source>
            <translation>Только &amp;точные совпадения</translation>
        </message>
        <message>
            <source>Matches of at &amp;least:</source>
            <translation>Совпадения не &amp;менее:</translation>
        </message>
        <message>
            <source>Search Memory</source>
            <translation>Поиск в памяти</translation>
        </message>
        <message>
            <source>A word or phrase of an original or a translation</source>
            <translation>Слово или фраза оригинала или перевода</translation>
        </message>
        <message>
            <source>&amp;Search</source>
            <translation>&amp;Найти</translation>
        </message>
        <message>
            <source>Original</source>
            <translation>Оригинал</translation>
        </message>
        <message>
            <source>Translation</source>
            <translation>Перевод</translation>
        </message>
        <message>
            <source>From</source>
            <translation>Откуда</translation>
        </message>
        <message>
            <source>1 pair found</source>
            <translation>Найдена 1 пара</translation>
        </message>
        <message>
            <source>%1 pairs found</source>
            <translation>Найдено пар: %1</translation>
        </message>
        <message>
            <source>Fill From &amp;Memory...</source>
            <translation>З&amp;аполнить из памяти...</translation>
        </message>
        <message>
            <source>Searc&amp;h Memory...</source>
            <translation>Поиск в памяти п&amp;ереводов...</translation>
        </message>
        <message>
            <source>Looking in the memory...</source>
            <translation>Поиск в памяти переводов...</translation>
        </message>
</context>
    <context>
        <name>lexorin::FontLettersDialog</name>
        <message>
            <source>Game Font Letters</source>
            <translation>Буквы шрифтов игры</translation>
        </message>
        <message>
            <source>Font %1</source>
            <translation>Шрифт %1</translation>
        </message>
        <message>
            <source>Font %1 (%2)</source>
            <translation>Шрифт %1 (%2)</translation>
        </message>
        <message>
            <source>Font %1, declared</source>
            <translation>Шрифт %1, объявленный</translation>
        </message>
        <message>
            <source>&amp;Font:</source>
            <translation>&amp;Шрифт:</translation>
        </message>
        <message>
            <source>The characters the font draws, in its picture&apos;s order; a text typed here declares the font&apos;s alphabet in place of the one found</source>
            <translation>Символы, которые рисует шрифт, в порядке его картинки; введённый здесь текст объявляет алфавит шрифта вместо найденного</translation>
        </message>
        <message>
            <source>&amp;Alphabet:</source>
            <translation>&amp;Алфавит:</translation>
        </message>
        <message>
            <source>Typed</source>
            <translation>Набранная</translation>
        </message>
        <message>
            <source>Written</source>
            <translation>Записываемые</translation>
        </message>
        <message>
            <source>Glyph</source>
            <translation>Глиф</translation>
        </message>
        <message>
            <source>&amp;Add Row</source>
            <translation>&amp;Добавить строку</translation>
        </message>
        <message>
            <source>&amp;Remove Row</source>
            <translation>&amp;Удалить строку</translation>
        </message>
        <message>
            <source>&amp;Suggest</source>
            <translation>&amp;Предложить</translation>
        </message>
        <message>
            <source>Each Cyrillic letter onto its Latin look-alike, the rest onto characters of the alphabet that no text of the game uses</source>
            <translation>Каждая кириллическая буква — на похожую латинскую, остальные — на символы алфавита, которых нет ни в одном тексте игры</translation>
        </message>
        <message>
            <source>%1 is not in the font</source>
            <translation>%1 нет в шрифте</translation>
        </message>
        <message>
            <source>%1: cell %2 at x %3</source>
            <translation>%1: ячейка %2, x %3</translation>
        </message>
        <message>
            <source>%1: cell %2</source>
            <translation>%1: ячейка %2</translation>
        </message>
    </context>
    <context>
        <name>lexorin::GameFontsUi</name>
        <message>
            <source>G&amp;ame Font Letters...</source>
            <translation>Буквы шрифтов и&amp;гры...</translation>
        </message>
        <message>
            <source>What each letter typed becomes in the game, for the lines its own fonts draw</source>
            <translation>Во что превращается в игре каждая набранная буква — для строк, которые рисуют её собственные шрифты</translation>
        </message>
        <message>
            <source>Line&apos;&amp;s Font</source>
            <translation>Шри&amp;фт строки</translation>
        </message>
        <message>
            <source>No line drawn with a game font</source>
            <translation>Нет строки, рисуемой шрифтом игры</translation>
        </message>
        <message>
            <source>%1 (where its text goes)</source>
            <translation>%1 (по тому, куда идёт текст)</translation>
        </message>
        <message>
            <source>&amp;Phone&apos;s Font</source>
            <translation>Шрифт &amp;телефона</translation>
        </message>
        <message>
            <source>Font &amp;%1</source>
            <translation>Шрифт &amp;%1</translation>
        </message>
    </context>
    <context>
        <name>lexorin::FontPreview</name>
        <message>
            <source>%1×</source>
            <translation>%1×</translation>
        </message>
        <message>
            <source>&amp;Zoom:</source>
            <translation>&amp;Масштаб:</translation>
        </message>
        <message>
            <source>none</source>
            <translation>нет</translation>
        </message>
        <message>
            <source>The game&apos;s screen width in pixels: the width check fails a translation wider than it; kept in the side file</source>
            <translation>Ширина экрана игры в пикселях: проверка ширины отмечает перевод шире него; хранится в файле перевода</translation>
        </message>
        <message>
            <source>Screen &amp;width:</source>
            <translation>&amp;Ширина экрана:</translation>
        </message>
        <message>
            <source>Original:</source>
            <translation>Оригинал:</translation>
        </message>
        <message>
            <source>Translation:</source>
            <translation>Перевод:</translation>
        </message>
        <message>
            <source>Drawn in font %1</source>
            <translation>Шрифт игры %1</translation>
        </message>
    </context>
<context>
        <name>lexorin::GlossaryUi</name>
        <message>
            <source>Add to Glossar&amp;y...</source>
            <translation>Добавить в глоссари&amp;й...</translation>
        </message>
        <message>
            <source>Glossary...</source>
            <translation>Глоссарий...</translation>
        </message>
        <message>
            <source>Differs on Purpose</source>
            <translation>Отличается намеренно</translation>
        </message>
        <message>
            <source>This translation differs from those of the same original on purpose: the consistency check leaves it out</source>
            <translation>Этот перевод намеренно отличается от переводов того же оригинала: проверка согласованности его не учитывает</translation>
        </message>
        <message>
            <source>The glossary is kept in the translation memory, which is turned off (Settings, Use Translation Memory).</source>
            <translation>Глоссарий хранится в памяти переводов, а она выключена (Настройки, Использовать память переводов).</translation>
        </message>
        <message>
            <source>Glossary</source>
            <translation>Глоссарий</translation>
        </message>
        <message>
            <source>Glossary: &quot;%1&quot; added</source>
            <translation>Глоссарий: «%1» добавлен</translation>
        </message>
        <message>
            <source>Glossary: &quot;%1&quot; added to &quot;%2&quot;</source>
            <translation>Глоссарий: «%1» добавлен к «%2»</translation>
        </message>
        <message>
            <source>Glossary: &quot;%1&quot; holds &quot;%2&quot; already</source>
            <translation>Глоссарий: у «%1» уже есть «%2»</translation>
        </message>
        <message>
            <source>A glossary term needs a source and a translation.</source>
            <translation>Термину глоссария нужны оригинал и перевод.</translation>
        </message>
        <message>
            <source>Add to Glossary</source>
            <translation>Добавить в глоссарий</translation>
        </message>
        <message>
            <source>&amp;Term:</source>
            <translation>&amp;Термин:</translation>
        </message>
        <message>
            <source>T&amp;ranslation:</source>
            <translation>&amp;Перевод:</translation>
        </message>
        <message>
            <source>&amp;Note:</source>
            <translation>&amp;Заметка:</translation>
        </message>
        <message>
            <source>Several agreed translations of a term go in one cell, with &quot; | &quot; between them.</source>
            <translation>Несколько условленных переводов термина пишутся в одной ячейке через « | ».</translation>
        </message>
        <message>
            <source>Term</source>
            <translation>Термин</translation>
        </message>
        <message>
            <source>Translations</source>
            <translation>Переводы</translation>
        </message>
        <message>
            <source>Note</source>
            <translation>Заметка</translation>
        </message>
        <message>
            <source>&amp;New Term</source>
            <translation>&amp;Новый термин</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Удалить</translation>
        </message>
        <message>
            <source>The glossary holds that term already; each term is listed once. Nothing was changed.</source>
            <translation>Такой термин в глоссарии уже есть; каждый термин указывается один раз. Ничего не изменено.</translation>
        </message>
    </context>
</TS>
