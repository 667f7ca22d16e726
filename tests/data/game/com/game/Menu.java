package com.game;

public class Menu {
    static String title() { return "New game"; }
    static String quit() { return "Quit"; }
}
