package com.game;

import java.io.FileDescriptor;
import java.io.FileOutputStream;
import java.io.PrintStream;
import java.io.UnsupportedEncodingException;

// Prints the game's texts as UTF-8, whatever the default encoding of the runtime.
public class Main {
    public static void main(String[] args) throws UnsupportedEncodingException {
        PrintStream out =
            new PrintStream(new FileOutputStream(FileDescriptor.out), true, "UTF-8");
        out.println(Menu.title());
        out.println(Menu.quit());
        out.println(Level.name());
        out.println(Score.label());
    }
}
