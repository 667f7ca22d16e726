// Compile-only stand-in for the phone's class: the tests' games are compiled against it, never
// run with it, and it is not packed into them.
package javax.microedition.rms;

public class RecordStore {
    public static RecordStore openRecordStore(String name, boolean create) {
        return null;
    }
    public static void deleteRecordStore(String name) {}
}
