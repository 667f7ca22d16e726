<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>Messages</name>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
    <message>
        <source>Attention</source>
        <translation>Внимание</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
    <message>
        <source>Save Russian Text?</source>
        <translation>Сохранить русский текст?</translation>
    </message>
    <message>
        <source>Error while open file</source>
        <translation>Ошибка при открытии файла</translation>
    </message>
    <message>
        <source>Where is no strings in file</source>
        <translation>В файле нет строк</translation>
    </message>
    <message>
        <source>Not a Class File!</source>
        <translation>Это не файл класса!</translation>
    </message>
    <message>
        <source>No input stream was provided.</source>
        <translation>Не удалось прочитать файл.</translation>
    </message>
    <message>
        <source>No output stream was provided.</source>
        <translation>Не удалось записать файл.</translation>
    </message>
    <message>
        <source>Inconsistent reference to Constant Pool.</source>
        <translation>Неверная ссылка на пул констант.</translation>
    </message>
    <message>
        <source>This archive is signed. Translated classes break its signature, and phones refuse a game whose signature fails. Remove the signature?</source>
        <translation>Архив подписан. Переведённые классы нарушают подпись, а телефоны не принимают игру с неверной подписью. Удалить подпись?</translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a resource path.</source>
        <translation>Вероятно, переводить не нужно: похоже на путь к ресурсу.</translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a class name.</source>
        <translation>Вероятно, переводить не нужно: похоже на имя класса.</translation>
    </message>
    <message>
        <source>Probably not for translation: it looks like a format pattern.</source>
        <translation>Вероятно, переводить не нужно: похоже на шаблон формата.</translation>
    </message>
    <message>
        <source>Probably not for translation: it lists a record&apos;s component names, which its toString() needs as they are.</source>
        <translation>Вероятно, переводить не нужно: это имена компонентов записи, которые нужны её методу toString() без изменений.</translation>
    </message>
    <message>
        <source>Unable to write to %1</source>
        <translation>Не удалось записать %1</translation>
    </message>
    <message>
        <source>Unable to read %1</source>
        <translation>Не удалось прочитать %1</translation>
    </message>
    <message>
        <source>These translations are too long for a class file and were not saved, lines: %1. Shorten them and save again.</source>
        <translation>Эти переводы слишком длинны для файла класса и не сохранены, строки: %1. Сократите их и сохраните снова.</translation>
    </message>
    <message>
        <source>%1 of %2 classes did not load; they are not in the list and are saved unchanged:</source>
        <translation>Не загрузилось классов: %1 из %2; их нет в списке, и они сохраняются без изменений:</translation>
    </message>
    <message>
        <source>and %1 more</source>
        <translation>и ещё %1</translation>
    </message>
    <message>
        <source>%1 messages exported, %2 left out, %3 marked fuzzy</source>
        <translation>Экспортировано сообщений: %1, пропущено: %2, помечено как неточные: %3</translation>
    </message>
    <message>
        <source>%1 imported, %2 unchanged, %3 not found, %4 fuzzy, %5 refused</source>
        <translation>Импортировано: %1, без изменений: %2, не найдено: %3, неточных: %4, отклонено: %5</translation>
    </message>
    <message>
        <source>Left out, a PO file cannot hold the original (U+0000 or a lone surrogate): %1</source>
        <translation>Пропущены, PO-файл не может хранить оригинал (U+0000 или одиночный суррогат): %1</translation>
    </message>
    <message>
        <source>Marked fuzzy, the translation does not begin or end with a line break as the original does: %1</source>
        <translation>Помечены как неточные, перевод не начинается или не заканчивается переводом строки, как оригинал: %1</translation>
    </message>
    <message>
        <source>No archive found for %1: MIDlet-Jar-URL &quot;%2&quot; names no file beside the .jad; looked for %3.</source>
        <translation>Не найден архив для %1: MIDlet-Jar-URL «%2» не указывает на файл рядом с .jad; искали %3.</translation>
    </message>
    <message>
        <source>No archive found for %1: looked for %2.</source>
        <translation>Не найден архив для %1: искали %2.</translation>
    </message>
    <message>
        <source>The archive is saved, but %1 could not be written; its MIDlet-Jar-Size should be %2</source>
        <translation>Архив сохранён, но не удалось записать %1; значение MIDlet-Jar-Size должно быть %2</translation>
    </message>
    <message>
        <source>Saved %1: 1 translation</source>
        <translation>Сохранено %1: переводов: 1</translation>
    </message>
    <message>
        <source>Saved %1: %2 translations</source>
        <translation>Сохранено %1: переводов: %2</translation>
    </message>
    <message>
        <source>Saved %1: 1 translation, %2 refused</source>
        <translation>Сохранено %1: переводов: 1, отклонено: %2</translation>
    </message>
    <message>
        <source>Saved %1: %2 translations, %3 refused</source>
        <translation>Сохранено %1: переводов: %2, отклонено: %3</translation>
    </message>
    <message>
        <source>Refused, the translation is not valid UTF-8: %1</source>
        <translation>Отклонены, перевод не является правильным UTF-8: %1</translation>
    </message>
    <message>
        <source>%1 was read as UTF-8; saving it writes Windows-1251</source>
        <translation>%1 прочитан как UTF-8; при сохранении он будет записан в Windows-1251</translation>
    </message>
    <message>
        <source>Check Translations: no findings in %1 translated lines</source>
        <translation>Проверка переводов: замечаний нет, переведённых строк: %1</translation>
    </message>
    <message>
        <source>Check Translations: 1 finding in %1 of %2 translated lines</source>
        <translation>Проверка переводов: 1 замечание, строк с замечаниями: %1 из %2 переведённых</translation>
    </message>
    <message>
        <source>Check Translations: %1 findings in %2 of %3 translated lines</source>
        <translation>Проверка переводов: замечаний: %1, строк с замечаниями: %2 из %3 переведённых</translation>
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
</context>
<context>
    <name>lexorin::MemoryUi</name>
    <message>
        <source>Translation Memory</source>
        <translation>Память переводов</translation>
    </message>
    <message>
        <source>&amp;Fill From Memory...</source>
        <translation>&amp;Заполнить из памяти...</translation>
    </message>
    <message>
        <source>Search &amp;Memory...</source>
        <translation>Поиск в &amp;памяти...</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Настройки</translation>
    </message>
    <message>
        <source>Use Translation &amp;Memory</source>
        <translation>Использовать &amp;память переводов</translation>
    </message>
    <message>
        <source>The window goes on without a translation memory.</source>
        <translation>Окно продолжает работу без памяти переводов.</translation>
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
        <source>Replaces in the selected line&apos;s translation, then goes to the next line shown whose translation holds the text</source>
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
</context>
<context>
    <name>lexorin::TForm1</name>
    <message>
        <source>&amp;Open...</source>
        <translation>&amp;Открыть...</translation>
    </message>
    <message>
        <source>Save &amp;Russian Text</source>
        <translation>Сохранить &amp;русский текст</translation>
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
        <translation>Справка</translation>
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
        <translation>Найти &amp;предыдущую</translation>
    </message>
    <message>
        <source>&amp;Untranslated Only</source>
        <translation>&amp;Только непереведённые</translation>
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
        <translation>Запомнить и &amp;перейти к следующей непереведённой</translation>
    </message>
    <message>
        <source>&amp;Copy Original</source>
        <translation>&amp;Копировать оригинал</translation>
    </message>
    <message>
        <source>Apply to &amp;Identical Texts</source>
        <translation>Применить к &amp;одинаковым текстам</translation>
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
        <source>In the list: type the selected line&apos;s translation</source>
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
        <source>No untranslated line is left among the lines shown.</source>
        <translation>Среди показанных строк не осталось непереведённых.</translation>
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
        <source>%1 of %2 translated</source>
        <translation>переведено %1 из %2</translation>
    </message>
    <message>
        <source>Line %1 of %2    Original: %3 bytes</source>
        <translation>Строка %1 из %2    Оригинал: %3 байт</translation>
    </message>
    <message>
        <source>    Translation: %1 bytes</source>
        <translation>    Перевод: %1 байт</translation>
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
        <translation>&amp;Проверить переводы</translation>
    </message>
    <message>
        <source>Next &amp;Finding</source>
        <translation>&amp;Следующее замечание</translation>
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
    <message>
        <source>No line shown fails a check.</source>
        <translation>Среди показанных строк нет строк с замечаниями.</translation>
    </message>
    <message>
        <source>Fails: %1</source>
        <translation>Не пройдены: %1</translation>
    </message>
    <message>
        <source>Write Entry as &amp;UTF-8</source>
        <translation>Записать файл в &amp;UTF-8</translation>
    </message>
    <message>
        <source>Write the selected line&apos;s text file in UTF-8 instead of its own encoding</source>
        <translation>Записать текстовый файл выбранной строки в UTF-8, а не в его собственной кодировке</translation>
    </message>
</context>
</TS>
