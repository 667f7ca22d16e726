// Opens the resource it is given; has no texts of its own, so an archive keeps no model of it.
package com.game;

import java.io.InputStream;

public class Loader {
    public static InputStream load(String name) {
        InputStream in = Loader.class.getResourceAsStream(name);
        return in;
    }
}
