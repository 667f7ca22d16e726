// Texts in many scripts, printed as their UTF-16 code units so that every one shows exactly,
// U+0000 and a lone surrogate included.
public class Scripts {
    public static void main(String[] args) {
        String[] texts = {
            "Start game", "\u5f00\u59cb\u6e38\u620f", "Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105",
            "Gr\u00f6\u00dfe: 5 \u20ac", "\u049a\u043e\u0448", "\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",
            "\ud83d\ude00 smile", "nul\u0000here", "lone\ud800", "\u2116 5", "non\u00a0breaking",
            "\u0412\u044b\u0445\u043e\u0434",
        };
        StringBuilder out = new StringBuilder();
        for (String text : texts) {
            // No string constant of its own here: the class's texts are the ones above.
            for (char c : text.toCharArray())
                out.append(Integer.toHexString(0x10000 | c).substring(1)).append(' ');
            out.append('\n');
        }
        System.out.print(out);
    }
}
