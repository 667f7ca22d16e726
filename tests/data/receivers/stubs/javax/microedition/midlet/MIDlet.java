// Compile-only stand-in for the phone's class (see RecordStore.java).
package javax.microedition.midlet;

public abstract class MIDlet {
    public final String getAppProperty(String key) {
        return null;
    }
}
