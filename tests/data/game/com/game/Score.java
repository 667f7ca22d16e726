package com.game;

public class Score {
    static String label() { return "High score"; }
    static String points() { return "Score: %d"; }
}
