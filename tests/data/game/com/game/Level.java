package com.game;

public class Level {
    static String name() { return "The dark forest"; }
}
